/*
 * Prepares what the module's pages and commands draw on, and drops the window hook before the base
 * class ends the application.
 */
#include "core/module/CPluginApp.h"

#include <algorithm>
#include <new>

#include "platform/afx/COleObjectFactory.h"
#include "platform/win32/Module.h"

CPluginApp::CPluginApp(AFX_MODULE_STATE* moduleState) : CWinApp(moduleState) {}

CPluginApp::~CPluginApp() = default;

CString CPluginApp::FolderOf(const CString& path) {
    // The later separator of either kind wins; with neither, both searches give -1 and Left(0) is
    // empty.
    const int separator = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Left(separator + 1);
}

BOOL CPluginApp::InitInstance() {
    COleObjectFactory::RegisterAll();
    char path[4096];
    const DWORD n = GetModuleFileName(m_hInstance, path, sizeof path);
    m_strModuleFolder = FolderOf(CString(path, static_cast<int>(n)));
    SetRegistryKey("MERIDIAN\\LYRA");
    m_pHostWndHook.reset(new (std::nothrow) CHostWndHook);
    return TRUE;
}

int CPluginApp::ExitInstance() {
    m_pHostWndHook.reset();
    return CWinApp::ExitInstance();
}

CPluginApp* GetPluginApp() { return static_cast<CPluginApp*>(AfxGetApp()); }
