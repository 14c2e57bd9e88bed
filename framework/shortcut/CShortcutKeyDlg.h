#pragma once
// The Shortcut Key dialog: the genres on the left, the selected genre's
// commands with their keys on the right, and a key field that takes the
// next key typed as the selected command's key. It edits a working copy of
// a command table; the caller takes the copy back only on OK. Default
// replaces the copy by the default table (both filled by the caller before
// the dialog runs). The dialog owns both lists and deletes their genres.

#include "framework/accel/CAccelGenreList.h"
#include "framework/shortcut/CGenreListBox.h"
#include "framework/shortcut/CShortcutHotKeyCtrl.h"
#include "platform/afx/controls/CListCtrl.h"
#include "platform/afx/controls/CStatic.h"
#include "platform/afx/dialog/CDialog.h"

class CShortcutKeyDlg : public CDialog {
public:
    // Command prompts are read from resources, the module of the command table.
    explicit CShortcutKeyDlg(CWnd* pParent = nullptr, HINSTANCE resources = nullptr);

    CAccelGenreList& GetWorkingGenres() { return m_working; }
    CAccelGenreList& GetDefaultGenres() { return m_defaults; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnCommandChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGenreChanged();
    afx_msg void OnClear();
    afx_msg void OnDefault();
    DECLARE_MESSAGE_MAP()

private:
    void FillGenreList(int selection);
    void FillCommandList(int genre);
    void ClearKeyArea();
    // The command selected in the list, of the genre selected; null when none.
    CAccelCommand* SelectedCommand(int* row = nullptr) const;
    void OnKey(WORD key, WORD modifiers);
    void ShowConflict(WORD key, BYTE flags, const CAccelCommand* self);

    CShortcutHotKeyCtrl m_hotKey;
    CStatic m_conflictName;
    CStatic m_conflictLabel;
    CStatic m_prompt;
    CGenreListBox m_genreList;
    CListCtrl m_commandList;
    CAccelGenreList m_working;
    CAccelGenreList m_defaults;
    HINSTANCE m_resources;
};
