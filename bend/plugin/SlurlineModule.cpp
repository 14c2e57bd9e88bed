// The Slurline library itself: its resources, its two class factories,
// its application object and the four functions it exports. These objects
// live here, compiled into the library, because nothing would pull them out
// of the static libraries; their order in this file is their construction
// order at load (and the reverse at unload).

#include "bend/doc/CStrumlineDoc.h"
#include "bend/page/CStrumlinePropertyPage.h"
#include "bend/resources/SlurlineResources.h"
#include "core/module/CPluginApp.h"
#include "core/module/PluginExports.h"
#include "core/module/PluginModule.h"
#include "core/module/PluginRegistration.h"
#include "platform/afx/COleObjectFactory.h"

namespace slurline {
namespace {

constexpr PluginClasses kClasses = {CLSID_Document, CLSID_PropertyPage, "Slurline Property Page"};

COleObjectFactory g_documentFactory(AfxGetStaticModuleState(), CLSID_Document, RUNTIME_CLASS(CStrumlineDoc), FALSE,
                                    "Slurline");
COleObjectFactory g_pageFactory(AfxGetStaticModuleState(), CLSID_PropertyPage, RUNTIME_CLASS(CStrumlinePropertyPage),
                                FALSE, "Slurline Property Page");
CPluginApp g_app(AfxGetStaticModuleState());
lyra::PluginModule g_module(AfxGetStaticModuleState(), SlurlineResources(lyra::Language::English),
                            SlurlineResources(lyra::Language::Japanese));

} // namespace
} // namespace slurline

LYRA_PLUGIN_EXPORTS(slurline::kClasses)
