#pragma once
// The plug-in's application object. Its start registers the module's class
// factories, records the module folder, names the profile key
// ("MERIDIAN\LYRA", so the profile lives under
// HKEY_CURRENT_USER\Software\MERIDIAN\LYRA\<library base name>) and installs
// the host-window hook; its end removes the hook.

#include <memory>

#include "core/module/CHostWndHook.h"
#include "platform/afx/CWinApp.h"

class CPluginApp : public CWinApp {
public:
    // The application object of moduleState, named after the module file.
    explicit CPluginApp(AFX_MODULE_STATE* moduleState);
    ~CPluginApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The directory of the library file, ending with its separator.
    const CString& GetModuleFolder() const { return m_strModuleFolder; }
    // Null when the hook object could not be made.
    CHostWndHook* GetHostWndHook() const { return m_pHostWndHook.get(); }

    // "C:\Plug\" for "C:\Plug\x.dll", "/opt/lyra/" for "/opt/lyra/libx.so";
    // "" for a bare file name.
    static CString FolderOf(const CString& path);

private:
    CString m_strModuleFolder;
    std::unique_ptr<CHostWndHook> m_pHostWndHook;
};

// The calling module's application object.
CPluginApp* GetPluginApp();
