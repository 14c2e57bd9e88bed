#pragma once
// Loads a built plug-in library, with a registry file of the test's own, so
// a test can read the resources the library registered at its load.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"
#include "support/ScratchDir.h"

namespace accel_test {

class LoadedPlugin {
public:
    explicit LoadedPlugin(const char* file) {
        lyra::setRegistryFilePath(dir_.file("registry.reg"));
        const char* bin = std::getenv("LYRA_BIN_DIR");
        const std::filesystem::path path =
            std::filesystem::absolute(std::filesystem::path(bin ? bin : LYRA_BIN_DIR) / file);
        module_ = LoadLibrary(path.c_str());
    }
    ~LoadedPlugin() {
        if (module_)
            FreeLibrary(module_);
        lyra::setRegistryFilePath("");
    }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    HMODULE module() const { return module_; }

private:
    lyra::test::ScratchDir dir_{"accel-plugin"};
    HMODULE module_ = nullptr;
};

} // namespace accel_test
