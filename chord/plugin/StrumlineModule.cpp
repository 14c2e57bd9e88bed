// The Strumline library itself: its string table, its two class factories,
// its application object and the four functions it exports. These objects
// live here, compiled into the library, because nothing would pull them out
// of the static libraries; their order in this file is their construction
// order at load (and the reverse at unload).

#include <iterator>
#include <vector>

#include "chord/doc/CStrumlineDoc.h"
#include "chord/resources/ChordWindowStrings.h"
#include "core/module/CPlaceholderPage.h"
#include "core/module/CPluginApp.h"
#include "core/module/PluginModule.h"
#include "core/module/PluginRegistration.h"
#include "platform/afx/COleObjectFactory.h"

namespace strumline {
namespace {

// The plug-in's string tables are Japanese only: its own strings and the
// chord window's.
constexpr lyra::StringResource kStrings[] = {
    {IDS_PLUGIN_TITLE, "Strumline"},
};

const std::vector<lyra::StringResource>& StringTable() {
    static const std::vector<lyra::StringResource> table = [] {
        std::vector<lyra::StringResource> all(std::begin(kStrings), std::end(kStrings));
        const auto chordWindow = ChordWindowStrings();
        all.insert(all.end(), chordWindow.begin(), chordWindow.end());
        return all;
    }();
    return table;
}

constexpr PluginClasses kClasses = {CLSID_Document, CLSID_PropertyPage, "Strumline Property Page"};

COleObjectFactory g_documentFactory(AfxGetStaticModuleState(), CLSID_Document, RUNTIME_CLASS(CStrumlineDoc), FALSE,
                                    "Strumline");
COleObjectFactory g_pageFactory(AfxGetStaticModuleState(), CLSID_PropertyPage, RUNTIME_CLASS(CPlaceholderPage), FALSE,
                                "Strumline Property Page");
CPluginApp g_app(AfxGetStaticModuleState());
lyra::PluginModule g_module(AfxGetStaticModuleState(), {}, StringTable());

} // namespace
} // namespace strumline

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllGetClassObject(clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllCanUnloadNow();
}

extern "C" HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return PluginRegisterServer(strumline::kClasses);
}

// Needs nothing of the module's state: it only deletes keys.
extern "C" HRESULT DllUnregisterServer() { return PluginUnregisterServer(strumline::kClasses); }
