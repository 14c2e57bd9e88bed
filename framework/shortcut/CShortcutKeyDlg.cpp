/*
 * Lets the user reassign command keys on a working set of genres, m_working, while m_defaults
 * serves as the source for a reset. Choosing a genre refills the command list, choosing a command
 * loads its key and prompt, and a key taken by the hot key field is written to the selected
 * command at once. List positions double as indices into m_working, so both lists must keep the
 * order in which they are filled.
 */
#include "framework/shortcut/CShortcutKeyDlg.h"

#include "framework/FrameworkIds.h"
#include "framework/accel/CommandString.h"
#include "framework/accel/KeyNames.h"
#include "framework/shortcut/DisplayName.h"
#include "framework/shortcut/ShortcutKeyIds.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/dialog/DDX.h"

namespace {

constexpr int kCommandColumn = 0;
constexpr int kKeyColumn = 1;

// A command without a key gives an empty text, which leaves its key column blank.
CString keyText(const CAccelCommand& command) {
    CString text;
    if (command.m_key != 0)
        FormatKeyName(command.m_fVirt, command.m_key, text);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CShortcutKeyDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SK_COMMANDS, OnCommandChanged)
ON_LBN_SELCHANGE(IDC_SK_GENRES, OnGenreChanged)
ON_BN_CLICKED(IDC_SK_CLEAR, OnClear)
ON_BN_CLICKED(IDC_SK_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CShortcutKeyDlg::CShortcutKeyDlg(CWnd* pParent, HINSTANCE resources)
    : CDialog(IDD_SHORTCUT_KEY, pParent), m_resources(resources ? resources : AfxGetResourceHandle()) {}

void CShortcutKeyDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SK_HOTKEY, m_hotKey);
    DDX_Control(pDX, IDC_SK_CONFLICT, m_conflictName);
    DDX_Control(pDX, IDC_SK_CONFLICT_LABEL, m_conflictLabel);
    DDX_Control(pDX, IDC_SK_PROMPT, m_prompt);
    DDX_Control(pDX, IDC_SK_GENRES, m_genreList);
    DDX_Control(pDX, IDC_SK_COMMANDS, m_commandList);
}

BOOL CShortcutKeyDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the controls; the columns and lists below
    // can't be filled before that.
    CDialog::OnInitDialog();
    m_hotKey.SetKeyCallback([this](WORD key, WORD modifiers) { OnKey(key, modifiers); });
    CRect client;
    m_commandList.GetClientRect(&client);
    const int w = client.Width();
    // Two thirds for the name and one third for the key, in whole pixels: a width of 300 gives 200
    // and 100.
    m_commandList.InsertColumn(kCommandColumn, "Command", LVCFMT_LEFT, w * 2 / 3);
    m_commandList.InsertColumn(kKeyColumn, "Key", LVCFMT_LEFT, w / 3);
    FillGenreList(0);
    return TRUE;
}

void CShortcutKeyDlg::FillGenreList(int selection) {
    m_genreList.ResetContent();
    for (POSITION pos = m_working.GetHeadPosition(); pos;)
        m_genreList.AddString(AccelDisplayName(m_working.GetNext(pos)->GetName()));
    const int count = static_cast<int>(m_working.GetCount());
    if (count == 0) {
        FillCommandList(-1);
        return;
    }
    // An index that no longer fits, or -1 for no selection, falls back to the first genre.
    if (selection < 0 || selection >= count)
        selection = 0;
    m_genreList.SetCurSel(selection);
    // SetCurSel sends no LBN_SELCHANGE, so the commands have to be filled by hand.
    FillCommandList(selection);
}

void CShortcutKeyDlg::ClearKeyArea() {
    m_prompt.SetWindowText("");
    m_conflictLabel.ShowWindow(SW_HIDE);
    m_conflictName.SetWindowText("");
    m_hotKey.SetHotKey(0, 0);
}

void CShortcutKeyDlg::FillCommandList(int genreIndex) {
    ClearKeyArea();
    m_commandList.DeleteAllItems();
    const CAccelGenre* genre = genreIndex >= 0 ? m_working.GetAtIndex(genreIndex) : nullptr;
    if (!genre)
        return;
    for (INT_PTR i = 0; i < genre->GetCount(); ++i) {
        const CAccelCommand& command = *genre->GetAt(i);
        const int row = m_commandList.InsertItem(static_cast<int>(i), AccelDisplayName(command.m_strName));
        m_commandList.SetItemText(row, kKeyColumn, keyText(command));
    }
}

// Returns the command itself inside m_working, not a copy, so callers edit the set directly. The
// pointer is good only until the set is emptied. Null means no genre or no row is selected, and
// rowOut is then left as it was.
CAccelCommand* CShortcutKeyDlg::SelectedCommand(int* rowOut) const {
    const int genreIndex = m_genreList.GetCurSel();
    const CAccelGenre* genre = genreIndex >= 0 ? m_working.GetAtIndex(genreIndex) : nullptr;
    if (!genre)
        return nullptr;
    const int row = m_commandList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= genre->GetCount())
        return nullptr;
    if (rowOut)
        *rowOut = row;
    return genre->GetAt(row);
}

void CShortcutKeyDlg::OnCommandChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // LVN_ITEMCHANGED also arrives when a row loses its selection, so the area is emptied first
    // and filled again only if a command is still selected.
    ClearKeyArea();
    const CAccelCommand* command = SelectedCommand();
    if (!command)
        return;
    // The accelerator flags and the HOTKEYF_ modifiers are different bit sets, so they are
    // translated one by one; OnKey does the reverse.
    WORD modifiers = 0;
    if (command->m_fVirt & FCONTROL)
        modifiers |= HOTKEYF_CONTROL;
    if (command->m_fVirt & FALT)
        modifiers |= HOTKEYF_ALT;
    if (command->m_fVirt & FSHIFT)
        modifiers |= HOTKEYF_SHIFT;
    if (command->m_fVirt & FEXTKEY)
        modifiers |= HOTKEYF_EXT;
    // SetHotKey doesn't go through the key callback, so showing a command's key doesn't assign it
    // again.
    m_hotKey.SetHotKey(LOBYTE(command->m_key), modifiers);
    CString prompt;
    if (const auto text = lyra::CommandString::Load(m_resources, command->m_cmd))
        prompt = CString(text->Prompt());
    m_prompt.SetWindowText(prompt);
}

void CShortcutKeyDlg::OnGenreChanged() { FillCommandList(m_genreList.GetCurSel()); }

// Stores the key even when another command has it; the conflict is only displayed. Ctrl+S arrives
// as 'S' with HOTKEYF_CONTROL and is stored with FVIRTKEY, FNOINVERT and FCONTROL. A modifier
// pressed alone arrives as (0, 0), so it empties the command's key until a full combination
// follows.
void CShortcutKeyDlg::OnKey(WORD key, WORD modifiers) {
    int row = -1;
    CAccelCommand* command = SelectedCommand(&row);
    if (!command)
        return;
    BYTE flags = FVIRTKEY | FNOINVERT;
    if (modifiers & HOTKEYF_CONTROL)
        flags |= FCONTROL;
    if (modifiers & HOTKEYF_SHIFT)
        flags |= FSHIFT;
    if (modifiers & HOTKEYF_ALT)
        flags |= FALT;
    if (modifiers & HOTKEYF_EXT)
        flags |= FEXTKEY;
    ShowConflict(key, flags, command);
    command->m_key = key;
    command->m_fVirt = flags;
    m_commandList.SetItemText(row, kKeyColumn, keyText(*command));
}

void CShortcutKeyDlg::ShowConflict(WORD key, BYTE flags, const CAccelCommand* self) {
    m_conflictLabel.ShowWindow(SW_HIDE);
    m_conflictName.SetWindowText("");
    // No key is no conflict: two commands emptied by a modifier pressed
    // alone do not share a key.
    if (key == 0)
        return;
    for (POSITION pos = m_working.GetHeadPosition(); pos;) {
        const CAccelGenre* genre = m_working.GetNext(pos);
        for (INT_PTR i = 0; i < genre->GetCount(); ++i) {
            const CAccelCommand* other = genre->GetAt(i);
            // Key and flags must both be equal, so Ctrl+S and Ctrl+Shift+S don't collide. The
            // command being edited is skipped, since pressing its present key again is no
            // conflict.
            if (other == self || other->m_key != key || other->m_fVirt != flags)
                continue;
            m_conflictLabel.ShowWindow(SW_SHOW);
            m_conflictName.SetWindowText(other->m_strName);
            // The search covers all genres but stops at the first match, as there is one field for
            // the name.
            return;
        }
    }
}

void CShortcutKeyDlg::OnClear() {
    // The key area is emptied even when no command is selected; the command itself changes only
    // below.
    ClearKeyArea();
    int row = -1;
    CAccelCommand* command = SelectedCommand(&row);
    if (!command)
        return;
    command->m_key = 0;
    command->m_fVirt = FVIRTKEY;
    m_commandList.SetItemText(row, kKeyColumn, "");
}

void CShortcutKeyDlg::OnDefault() {
    // Read before the list is rebuilt, so that the same genre can be selected again afterwards.
    const int selection = m_genreList.GetCurSel();
    m_working.RemoveAllAndDelete();
    // Resets every genre, not just the one shown. Clones are added so that later edits leave
    // m_defaults untouched and the next RemoveAllAndDelete doesn't destroy its genres.
    for (POSITION pos = m_defaults.GetHeadPosition(); pos;)
        m_working.AddTail(m_defaults.GetNext(pos)->Clone());
    FillGenreList(selection);
}
