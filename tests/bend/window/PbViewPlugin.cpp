// The plug-in module of the test process, apart from the windows' code
// because the library's resource ids and the class library's share names.

#include <link.h>

#include <memory>

#include <filesystem>
#include <string>

#include "bend/resources/SlurlineResources.h"
#include "core/module/CPluginApp.h"
#include "core/module/PluginModule.h"
#include "support/ScratchDir.h"

namespace bendtest {

namespace {

// The module of the test process stands for the plug-in library, named as a
// file in a scratch folder, so that the library root "Pb" is the test's.
struct TestPlugin {
    lyra::test::ScratchDir folder{"pb-view-module"};
    std::string file = (folder.path() / "libSlurline.so").string();
    link_map map{};
    std::unique_ptr<AFX_MODULE_STATE> state;
    std::unique_ptr<CPluginApp> app;
    std::unique_ptr<lyra::PluginModule> module;

    TestPlugin() {
        map.l_name = file.data();
        state = std::make_unique<AFX_MODULE_STATE>(TRUE, reinterpret_cast<HINSTANCE>(&map));
        app = std::make_unique<CPluginApp>(state.get());
        module = std::make_unique<lyra::PluginModule>(state.get(), slurline::SlurlineResources(lyra::Language::English),
                                                      slurline::SlurlineResources(lyra::Language::Japanese));
    }
};

TestPlugin& plugin() {
    static TestPlugin p;
    return p;
}

} // namespace

std::filesystem::path ModuleFolder() { return plugin().folder.path(); }
AFX_MODULE_STATE* PluginState() { return plugin().state.get(); }

} // namespace bendtest
