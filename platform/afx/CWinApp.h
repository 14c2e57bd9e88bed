#pragma once
// CWinApp: a module's application object. It knows the module's instance
// handle and application name (without one given, the module file's base
// name: "Strumline" for libStrumline.so), starts and ends the module
// (InitInstance, ExitInstance), and keeps the application profile: integer
// and string values in named sections, in the registry under
// HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>
// once SetRegistryKey has named the key. Without a registry key the profile
// reads the defaults and refuses writes. It is the CWinThread of the thread
// that constructed it.

#include "platform/afx/CString.h"
#include "platform/afx/thread/CWinThread.h"

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    // Becomes the application object of the current module state.
    explicit CWinApp(LPCSTR appName = nullptr);
    // Becomes the application object of moduleState: for static application
    // objects, which are constructed before any state switch can happen.
    explicit CWinApp(AFX_MODULE_STATE* moduleState, LPCSTR appName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    void SetRegistryKey(LPCSTR key);

    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    // A null value deletes the entry; a null entry deletes the section.
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

    // HKEY_CURRENT_USER\Software\<registry key>\<profile name>[\section],
    // opened for reading, or created when create is set; null when there is
    // no registry key or the key cannot be had. The caller closes it.
    HKEY GetAppRegistryKey(BOOL create = FALSE);
    HKEY GetSectionKey(LPCSTR section, BOOL create = FALSE);

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;

private:
    friend BOOL AfxWinInit(CWinApp* app, HINSTANCE instance);
    CString m_strAppName;
    CString m_strRegistryKey;
};

// Gives the application its instance handle and, when it has none, its name
// from the module file. Called before InitInstance.
BOOL AfxWinInit(CWinApp* app, HINSTANCE instance);

// A shared library's start and end, in its module state: AfxWinInit and
// InitInstance of its application object (ExitInstance again when
// InitInstance fails), and ExitInstance. Answers whether the start succeeded.
BOOL AfxDllProcessAttach(AFX_MODULE_STATE* moduleState);
void AfxDllProcessDetach(AFX_MODULE_STATE* moduleState);

namespace lyra::afx {
// "Strumline" for ".../libStrumline.so", "lyra" for "/bin/lyra",
// "x" for "C:\Plug\x.dll".
CString appNameFromModulePath(const CString& path);
} // namespace lyra::afx
