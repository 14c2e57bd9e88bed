#pragma once
// Loads a built plug-in library, with a registry file of the test's own, so
// a test can read the resources the library registered at its load.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"

namespace accel_test {

class LoadedPlugin {
public:
    explicit LoadedPlugin(const char* file) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(LYRA_BINARY_DIR) / "test-scratch" / "accel-plugin" /
               (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        lyra::setRegistryFilePath((dir_ / "registry.reg").string());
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
    std::filesystem::path dir_;
    HMODULE module_ = nullptr;
};

} // namespace accel_test
