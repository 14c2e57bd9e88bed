/*
 * Ties an application object to its module state and runs a library's start and end through it.
 * The constructor enters the object in the state, AfxDllProcessAttach fills in the instance and
 * names and calls InitInstance, and AfxDllProcessDetach calls ExitInstance. Profile values are
 * kept in the registry below the current user's Software key, by registry key, profile name and
 * section. Until both names are set, reads give the default and writes return FALSE.
 */
#include "platform/afx/CWinApp.h"

#include <algorithm>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCSTR appName) : CWinApp(AfxGetModuleState(), appName) {}

CWinApp::CWinApp(AFX_MODULE_STATE* moduleState, LPCSTR appName) {
    ASSERT(moduleState != nullptr);
    // A module state has room for one application object, so a second may be built only after the
    // first is gone.
    ASSERT(moduleState->m_pCurrentWinApp == nullptr);
    m_pModuleState = moduleState;
    moduleState->m_pCurrentWinApp = this;
    m_bAutoDelete = FALSE;
    m_hThread = GetCurrentThread();
    m_nThreadID = GetCurrentThreadId();
    if (appName) {
        m_strAppName = appName;
        // This points into m_strAppName, and the module state shares the pointer, so the string
        // must not change without setting both again.
        m_pszAppName = m_strAppName;
        moduleState->m_lpszCurrentAppName = m_pszAppName;
    }
}

CWinApp::~CWinApp() {
    // The name is cleared too, because its text may be held by this object and would go with it.
    if (m_pModuleState->m_pCurrentWinApp == this) {
        m_pModuleState->m_pCurrentWinApp = nullptr;
        m_pModuleState->m_lpszCurrentAppName = nullptr;
    }
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetRegistryKey(LPCSTR key) {
    ASSERT(key != nullptr);
    m_strRegistryKey = key;
    m_pszRegistryKey = m_strRegistryKey;
    // Still null if the constructor was given no name; AfxWinInit then sets it once the name is
    // known.
    m_pszProfileName = m_pszAppName;
}

HKEY CWinApp::GetAppRegistryKey(BOOL create) {
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    const CString path = CString("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
    HKEY key = nullptr;
    // Reading does not create missing keys, and asks for read access only. The caller must close
    // the key it gets.
    const LONG rc = create ? RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr)
                           : RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

HKEY CWinApp::GetSectionKey(LPCSTR section, BOOL create) {
    ASSERT(section != nullptr);
    HKEY app = GetAppRegistryKey(create);
    if (!app)
        return nullptr;
    HKEY key = nullptr;
    const LONG rc = create ? RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                            &key, nullptr)
                           : RegOpenKeyEx(app, section, 0, KEY_READ, &key);
    // The section key stays usable after its parent is closed, so callers have one handle to
    // close.
    RegCloseKey(app);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
    ASSERT(entry != nullptr);
    HKEY key = GetSectionKey(section);
    if (!key)
        return static_cast<UINT>(defaultValue);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size counts as missing, so text stored under this entry yields
    // the default.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    // Negative numbers come back as their unsigned bits: a stored -1 reads as 4294967295 and is -1
    // again when cast to int.
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    ASSERT(entry != nullptr);
    HKEY key = GetSectionKey(section, TRUE);
    if (!key)
        return FALSE;
    const auto data = static_cast<DWORD>(value);
    const LONG rc = RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    ASSERT(entry != nullptr);
    const CString fallback(defaultValue);
    HKEY key = GetSectionKey(section);
    if (!key)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for type and size, so the buffer can be made to fit.
    LONG rc = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size);
    CString result = fallback;
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
        // The extra zero byte ends the text even if it was stored without a terminator. If the
        // value grows between the two queries, the second fails and the default is returned.
        std::vector<BYTE> data(size + 1, 0);
        rc = RegQueryValueEx(key, entry, nullptr, &type, data.data(), &size);
        if (rc == ERROR_SUCCESS && type == REG_SZ)
            result = reinterpret_cast<const char*>(data.data());
    }
    RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    ASSERT(section != nullptr);
    // A null entry deletes the whole section with all its values.
    if (!entry) {
        HKEY app = GetAppRegistryKey(TRUE);
        if (!app)
            return FALSE;
        const LONG rc = RegDeleteKey(app, section);
        RegCloseKey(app);
        return rc == ERROR_SUCCESS;
    }
    HKEY key = GetSectionKey(section, TRUE);
    if (!key)
        return FALSE;
    LONG rc;
    // A null value deletes just this entry; deleting one that does not exist returns FALSE.
    if (!value) {
        rc = RegDeleteValue(key, entry);
    } else {
        const CString text(value);
        // The stored size includes the terminator: "abc" takes 4 bytes.
        rc = RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)),
                           static_cast<DWORD>(text.GetLength() + 1));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

namespace lyra::afx {

CString appNameFromModulePath(const CString& path) {
    // With no separator this is -1, so the name starts at 0 and the whole path is used.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    CString name = path.Mid(slash + 1);
    // Tested before the cut below removes the ending: "/opt/libdraw.so.2" becomes "libdraw.so.2",
    // then "libdraw", then "draw".
    const bool sharedLibrary = name.Find(".so") >= 0;
    const int dot = name.Find('.');
    // A dot in first place is kept, since cutting there would leave no name.
    if (dot > 0)
        name = name.Left(dot);
    // The length test keeps "lib.so" as "lib" instead of an empty name.
    if (sharedLibrary && name.GetLength() > 3 && name.Left(3) == "lib")
        name = name.Mid(3);
    return name;
}

} // namespace lyra::afx

BOOL AfxWinInit(CWinApp* app, HINSTANCE instance) {
    ASSERT(app != nullptr);
    app->m_hInstance = instance;
    // A name given to the constructor takes precedence over the module's file name.
    if (!app->m_pszAppName) {
        char path[4096];
        const DWORD n = GetModuleFileName(instance, path, sizeof path);
        app->m_strAppName = lyra::afx::appNameFromModulePath(CString(path, static_cast<int>(n)));
        app->m_pszAppName = app->m_strAppName;
    }
    app->m_pModuleState->m_lpszCurrentAppName = app->m_pszAppName;
    if (app->m_pszRegistryKey)
        app->m_pszProfileName = app->m_pszAppName;
    return TRUE;
}

BOOL AfxDllProcessAttach(AFX_MODULE_STATE* moduleState) {
    // Makes this module's state current until the function returns, so InitInstance finds its own
    // module's resources.
    AFX_MANAGE_STATE(moduleState);
    CWinApp* app = moduleState->m_pCurrentWinApp;
    if (!app)
        return TRUE;
    if (!AfxWinInit(app, moduleState->m_hCurrentInstanceHandle))
        return FALSE;
    if (!app->InitInstance()) {
        // ExitInstance also runs after a failed InitInstance, so overrides must cope with a start
        // that was only partly done.
        app->ExitInstance();
        return FALSE;
    }
    return TRUE;
}

void AfxDllProcessDetach(AFX_MODULE_STATE* moduleState) {
    AFX_MANAGE_STATE(moduleState);
    // The object stays entered in the module state after this; its destructor takes it out.
    if (CWinApp* app = moduleState->m_pCurrentWinApp)
        app->ExitInstance();
}
