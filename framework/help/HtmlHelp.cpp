/*
 * Finds the HTML Help viewer, loads it once and sends help commands to its entry point. The first
 * Call runs Load under the mutex and the outcome is kept, so after a failure later calls on that
 * instance answer null. The Show functions build the help file's path and ignore what Call
 * returns.
 */
#include "framework/help/HtmlHelp.h"

#include "platform/registry/Registry.h"

namespace {

// The default value of CLSID\{viewer}\InprocServer32: at most MAX_PATH
// characters, empty when the class is not registered.
std::string RegisteredViewerPath() {
    const std::string keyName = std::string("CLSID\\") + HTMLHELP_CLSID + "\\InprocServer32";
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char path[MAX_PATH + 1] = {};
    DWORD size = sizeof path;
    DWORD type = 0;
    const LONG result = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(path), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    // A registry string may be stored without its terminating zero; this byte ends the text even
    // when the value fills the buffer.
    path[MAX_PATH] = 0;
    return path;
}

} // namespace

namespace lyra {

void HtmlHelpLibrary::Load() {
    const std::string registered = RegisteredViewerPath();
    if (!registered.empty())
        m_module = LoadLibrary(registered.c_str());
    if (!m_module)
        m_module = LoadLibrary(HTMLHELP_LIBRARY);
    if (!m_module)
        return;
    m_entry = reinterpret_cast<HTMLHELPPROCA>(GetProcAddress(m_module, MAKEINTRESOURCE(HTMLHELP_ORDINAL)));
    // A module without the entry point is freed again, so m_module and m_entry are either both set
    // or both null.
    if (!m_entry) {
        FreeLibrary(m_module);
        m_module = nullptr;
    }
}

HWND HtmlHelpLibrary::Call(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    HTMLHELPPROCA entry = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_tried) {
            m_tried = true;
            Load();
        }
        entry = m_entry;
    }
    // Called after the lock is released, so a call that comes back in from the viewer does not
    // wait for a mutex its own thread holds.
    return entry ? entry(caller, file, command, data) : nullptr;
}

bool HtmlHelpLibrary::Tried() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tried;
}

bool HtmlHelpLibrary::Loaded() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entry != nullptr;
}

} // namespace lyra

lyra::HtmlHelpLibrary& lyra::ProcessHtmlHelp() {
    static HtmlHelpLibrary library;
    return library;
}

HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    return lyra::ProcessHtmlHelp().Call(caller, file, command, data);
}

// No separator is added, so the folder must end in one: "C:\Bars\" gives "C:\Bars\Strumline.chm".
CString HelpFilePath(const CString& moduleFolder) { return moduleFolder + HELP_FILE_NAME; }

void ShowOnlineManual(const CString& moduleFolder, lyra::HtmlHelpLibrary& help) {
    const CString file = HelpFilePath(moduleFolder);
    help.Call(nullptr, file, HH_DISPLAY_TOPIC, 0);
    help.Call(nullptr, file, HH_DISPLAY_TOC, 0);
}

void ShowHelpIndex(const CString& moduleFolder, lyra::HtmlHelpLibrary& help) {
    help.Call(nullptr, HelpFilePath(moduleFolder), HH_DISPLAY_INDEX, 0);
}

void ShowContextHelp(const CString& moduleFolder, DWORD context, lyra::HtmlHelpLibrary& help) {
    help.Call(nullptr, HelpFilePath(moduleFolder), HH_HELP_CONTEXT, context);
}
