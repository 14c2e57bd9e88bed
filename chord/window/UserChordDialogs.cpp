/*
 * Wraps the common file dialog and a message box for the user chord file commands; neither
 * function touches a file itself.
 */
#include "chord/window/UserChordDialogs.h"

#include "chord/resources/ChordWindowStrings.h"
#include "core/module/PluginRegistration.h"
#include "platform/afx/dialog/CFileDialog.h"
#include "platform/win32/Windows.h"

namespace strumline {

std::optional<std::string> ChooseUserChordFile(bool open) {
    // The extension "CHD" is appended to a name typed without one.
    CFileDialog dialog(open ? TRUE : FALSE, "CHD", "*.CHD", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "User Chord File (*.CHD)|*.CHD||", nullptr);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return std::string(static_cast<LPCSTR>(dialog.GetPathName()));
}

void ShowWrongExtension() {
    CString text;
    CString caption;
    text.LoadString(IDS_WRONG_EXTENSION);
    caption.LoadString(IDS_PLUGIN_TITLE);
    // With no active window in this thread the box appears without an owner.
    CWnd* active = CWnd::GetActiveWindow();
    ::MessageBox(active ? active->m_hWnd : nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace strumline
