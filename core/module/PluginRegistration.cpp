/*
 * Writes and deletes the registry entries through which a plug-in's document and page classes are
 * found. The two public entry points wrap RegisterAll and UnregisterAll in AsOneChange, so the
 * helpers can simply stop at the first error and leave the undoing to the transaction. Class
 * identifiers become key names through ClsidText, and the library path and title come from the
 * current module state, which the caller must have set.
 */
#include "core/module/PluginRegistration.h"

#include <climits>
#include <cstdlib>
#include <functional>

#include "platform/afx/AfxModuleState.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/Module.h"

namespace {

// The registry text of a CLSID through StringFromCLSID, as the registry
// names it; false when the text cannot be had.
bool ClsidText(REFCLSID clsid, CString* text) {
    LPOLESTR ole = nullptr;
    if (FAILED(StringFromCLSID(clsid, &ole)) || !ole)
        return false;
    *text = lyra::oleToUtf8(ole).c_str();
    CoTaskMemFree(ole);
    return true;
}

LONG CreateKey(HKEY parent, LPCSTR subKey, HKEY* key) {
    return RegCreateKeyEx(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key, nullptr);
}

LONG SetString(HKEY key, LPCSTR name, const CString& value) {
    // The size includes the terminating null, as REG_SZ data should: "Both" is stored as 5 bytes.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(value)),
                         static_cast<DWORD>(value.GetLength() + 1));
}

// Creates the key and sets one DWORD value in it.
LONG SetDword(HKEY parent, LPCSTR subKey, LPCSTR name, DWORD value) {
    HKEY key = nullptr;
    LONG rc = CreateKey(parent, subKey, &key);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return rc;
}

} // namespace

CString ModuleFilePath(HMODULE module) {
    char path[4096];
    const DWORD n = GetModuleFileName(module, path, sizeof path);
    CString result(path, static_cast<int>(n));
    // A library loaded by a relative name reports that name; the registry
    // must hold a path that works from any directory.
    if (!result.IsEmpty() && result[0] != '/') {
        // realpath resolves against the current directory; if it fails, the name as reported is
        // kept.
        char absolute[PATH_MAX];
        if (realpath(result, absolute))
            result = absolute;
    }
    return result;
}

HRESULT RegisterServerClass(REFCLSID clsid, LPCSTR name, LPCSTR threadingModel, LPCSTR modulePath) {
    CString text;
    if (!ClsidText(clsid, &text))
        return E_FAIL;
    const CString classKey = "CLSID\\" + text;
    HKEY key = nullptr;
    if (CreateKey(HKEY_CLASSES_ROOT, classKey, &key) != ERROR_SUCCESS)
        return E_FAIL;
    // A null value name writes the key's default value, here the readable class name.
    LONG rc = SetString(key, nullptr, name);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return E_FAIL;
    // The first handle is closed by now, so key can be reused for the sub-key.
    if (CreateKey(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", &key) != ERROR_SUCCESS)
        return E_FAIL;
    rc = SetString(key, nullptr, modulePath);
    if (rc == ERROR_SUCCESS)
        rc = SetString(key, "ThreadingModel", threadingModel);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? S_OK : E_FAIL;
}

namespace {

// Runs step as one registry transaction: a registration or an unregistration
// that fails, or whose process is killed, leaves the registry as it was.
HRESULT AsOneChange(const std::function<HRESULT()>& step) {
    // Kept outside the lambda because the transaction passes on only a LONG; the step's own
    // HRESULT would otherwise be lost.
    HRESULT hr = S_OK;
    const LONG rc = lyra::registryTransaction([&] {
        hr = step();
        // Any failing code makes the transaction fail; this one does not reach the caller, who
        // gets hr instead.
        return SUCCEEDED(hr) ? ERROR_SUCCESS : ERROR_CANTWRITE;
    });
    if (FAILED(hr))
        return hr;
    // The step succeeded here, so an error can only come from the transaction itself.
    return rc == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT RegisterAll(const PluginClasses& classes) {
    const CString path = ModuleFilePath(AfxGetInstanceHandle());
    CString title;
    title.LoadString(IDS_PLUGIN_TITLE);
    if (FAILED(RegisterServerClass(classes.documentClsid, title, "Both", path)))
        return SELFREG_E_CLASS;
    if (FAILED(RegisterServerClass(classes.pageClsid, classes.pageName, "Apartment", path)))
        return SELFREG_E_CLASS;

    CString documentText;
    if (!ClsidText(classes.documentClsid, &documentText))
        return SELFREG_E_CLASS;
    const CString pluginKey = CString(kPluginsKey) + "\\" + documentText;
    if (SetDword(HKEY_LOCAL_MACHINE, pluginKey, "Type", kPluginType) != ERROR_SUCCESS ||
        SetDword(HKEY_LOCAL_MACHINE, pluginKey, "NativeType", kPluginNativeType) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;

    // The icon is a convenience for browsers of the registry; its failure
    // does not make the registration fail.
    HKEY icon = nullptr;
    if (CreateKey(HKEY_CLASSES_ROOT, "CLSID\\" + documentText + "\\DefaultIcon", &icon) == ERROR_SUCCESS) {
        CString value;
        // For a library at /opt/lyra/libx.so this gives "/opt/lyra/libx.so,0".
        value.Format("%s,%d", static_cast<LPCSTR>(path), 0);
        SetString(icon, nullptr, value);
        RegCloseKey(icon);
    }
    return S_OK;
}

HRESULT UnregisterAll(const PluginClasses& classes) {
    CString documentText;
    CString pageText;
    // Both texts are obtained before anything is deleted.
    if (!ClsidText(classes.documentClsid, &documentText) || !ClsidText(classes.pageClsid, &pageText))
        return SELFREG_E_CLASS;
    const struct {
        HKEY root;
        CString path;
    } trees[] = {{HKEY_LOCAL_MACHINE, CString(kPluginsKey) + "\\" + documentText},
                 {HKEY_CLASSES_ROOT, "CLSID\\" + documentText},
                 {HKEY_CLASSES_ROOT, "CLSID\\" + pageText}};
    // A missing tree counts as a failure too, since DeleteKeyTree returns the open error.
    // Unregistering a plug-in that is not registered therefore reports SELFREG_E_CLASS.
    for (const auto& tree : trees)
        if (DeleteKeyTree(tree.root, tree.path) != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
    return S_OK;
}

} // namespace

HRESULT PluginRegisterServer(const PluginClasses& classes) {
    return AsOneChange([&] { return RegisterAll(classes); });
}

// Works depth first: each sub-key is emptied by a recursive call before the key itself goes,
// because RegDeleteKey is given only keys without children.
LONG DeleteKeyTree(HKEY parent, LPCSTR subKey) {
    HKEY key = nullptr;
    LONG rc = RegOpenKey(parent, subKey, &key);
    if (rc != ERROR_SUCCESS)
        return rc;
    for (;;) {
        char name[256];
        // The index stays 0 because each pass deletes the sub-key it found, and the next one takes
        // its place. With sub-keys A and B, the first pass removes A and the second finds B at 0.
        rc = RegEnumKey(key, 0, name, sizeof name);
        if (rc == ERROR_NO_MORE_ITEMS || rc == ERROR_BADKEY)
            break;
        if (rc == ERROR_SUCCESS)
            rc = DeleteKeyTree(key, name);
        // Any other answer would enumerate the same sub-key forever.
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(key);
            return rc;
        }
    }
    RegCloseKey(key);
    // Reached only when no sub-key is left and the key's own handle is closed.
    return RegDeleteKey(parent, subKey);
}

HRESULT PluginUnregisterServer(const PluginClasses& classes) {
    return AsOneChange([&] { return UnregisterAll(classes); });
}
