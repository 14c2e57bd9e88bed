// The plug-in's module for the bench: a module state naming a library file
// in a folder of the bench's own, whose "Pb" holds one curve, with the
// plug-in's application object and resources. Apart from the windows' code
// because the library's resource ids and the class library's share names.
#include <link.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "bend/resources/SlurlineResources.h"
#include "core/module/CPluginApp.h"
#include "core/module/PluginModule.h"

namespace {

// The plug-in's module, named as a library in a folder of the bench's own,
// whose "Pb" holds one curve.
struct Module {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench-bend-window";
    std::string file = (folder / "libSlurline.so").string();
    link_map map{};
    std::unique_ptr<AFX_MODULE_STATE> state;
    std::unique_ptr<CPluginApp> app;
    std::unique_ptr<lyra::PluginModule> module;
    Module() {
        std::filesystem::create_directories(folder / "Pb" / "Bench");
        // Bends over a beat of 480 file ticks, a step every 24 ticks.
        std::vector<unsigned char> track;
        for (int i = 0; i < 20; ++i)
            track.insert(track.end(),
                         {static_cast<unsigned char>(i ? 24 : 0), 0xE0, 0, static_cast<unsigned char>(64 + i * 3)});
        std::vector<unsigned char> smf = {
            'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
            1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(track.size())};
        smf.insert(smf.end(), track.begin(), track.end());
        std::ofstream(folder / "Pb" / "Bench" / "rise.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(smf.data()), static_cast<std::streamsize>(smf.size()));
        map.l_name = file.data();
        state = std::make_unique<AFX_MODULE_STATE>(TRUE, reinterpret_cast<HINSTANCE>(&map));
        app = std::make_unique<CPluginApp>(state.get());
        module = std::make_unique<lyra::PluginModule>(state.get(), slurline::SlurlineResources(lyra::Language::English),
                                                      slurline::SlurlineResources(lyra::Language::Japanese));
    }
    ~Module() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace

AFX_MODULE_STATE* BenchModuleState() {
    static Module module;
    return module.state.get();
}
