/*
 * Runs the modal key editor on copies held by the dialog object, and brings them back into the
 * table only after OK.
 */
#include "framework/shortcut/ShortcutKeyDialog.h"

#include "framework/shortcut/CShortcutKeyDlg.h"

BOOL RunShortcutKeyDialog(CWnd* pParent, CAccelTable& table, const CommandTableSource& source, LPCSTR fileName,
                          const CString& moduleFolder) {
    CShortcutKeyDlg dialog(pParent, source.resources);
    if (const lyra::DialogResource* dialogTemplate = lyra::findDialog(source.resources, IDD_SHORTCUT_KEY))
        dialog.m_lpDialogTemplate = dialogTemplate;
    // New commands of the menu and the strings appear, stale menu commands go.
    table.CopyGenresTo(dialog.GetWorkingGenres());
    // Comes after the copy, because it updates the genres already placed there.
    BuildCommandTable(table, source, &dialog.GetWorkingGenres(), FALSE);
    BuildCommandTable(table, source, &dialog.GetDefaultGenres(), TRUE);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // The table has to hold the new genres before it is saved.
    table.TakeGenresFrom(dialog.GetWorkingGenres());
    SaveShortcutKeys(table, fileName, moduleFolder);
    return TRUE;
}
