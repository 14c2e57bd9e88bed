// The Strumline library itself: its resources, its two class factories,
// its application object and the four functions it exports. These objects
// live here, compiled into the library, because nothing would pull them out
// of the static libraries; their order in this file is their construction
// order at load (and the reverse at unload).

#include "chord/doc/CStrumlineDoc.h"
#include "chord/page/CStrumlinePropertyPage.h"
#include "chord/resources/StrumlineResources.h"
#include "core/module/CPluginApp.h"
#include "core/module/PluginExports.h"
#include "core/module/PluginModule.h"
#include "core/module/PluginRegistration.h"
#include "platform/afx/COleObjectFactory.h"

namespace strumline {
namespace {

constexpr PluginClasses kClasses = {CLSID_Document, CLSID_PropertyPage, "Strumline Property Page"};

COleObjectFactory g_documentFactory(AfxGetStaticModuleState(), CLSID_Document, RUNTIME_CLASS(CStrumlineDoc), FALSE,
                                    "Strumline");
COleObjectFactory g_pageFactory(AfxGetStaticModuleState(), CLSID_PropertyPage, RUNTIME_CLASS(CStrumlinePropertyPage),
                                FALSE, "Strumline Property Page");
CPluginApp g_app(AfxGetStaticModuleState());
lyra::PluginModule g_module(AfxGetStaticModuleState(), StrumlineResources(lyra::Language::English),
                            StrumlineResources(lyra::Language::Japanese));

} // namespace
} // namespace strumline

LYRA_PLUGIN_EXPORTS(strumline::kClasses)
