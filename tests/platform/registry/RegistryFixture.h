/*
 * Gives a registry test a file of its own and thin helpers for writing and reading values. SetUp
 * points the registry at a path in a scratch directory, the test body works through handles held
 * by ScopedKey, and TearDown expects the open-key count to be zero before it clears the path. The
 * set helpers take an open key, while the query helpers open and close their own.
 */
#pragma once
// Each test gets a registry file of its own under the build tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/registry/Registry.h"
#include "support/ScratchDir.h"

namespace lyra::test {

// Closes the key it holds.
struct ScopedKey {
    HKEY h = nullptr;
    ScopedKey() = default;
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
    ~ScopedKey() {
        if (h)
            RegCloseKey(h);
    }
    // Hands out the slot without closing what is in it, so use it only while h is null.
    HKEY* out() { return &h; }
    operator HKEY() const { return h; }
};

inline LONG setString(HKEY key, const char* name, const std::string& text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

inline LONG setDword(HKEY key, const char* name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The REG_SZ value name of key\subKey, null when it cannot be read.
inline std::optional<std::string> queryString(HKEY root, const char* subKey, const char* name) {
    // With a null subKey this reads root itself, which is how tests query a key they already hold.
    ScopedKey key;
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[1024];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // The size counts the terminator, so "abcd" arrives as 5 bytes and gives 4 characters.
    return std::string(buffer, size - 1);
}

inline std::optional<DWORD> queryDword(HKEY root, const char* subKey, const char* name) {
    ScopedKey key;
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != 4)
        return std::nullopt;
    return value;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override { lyra::setRegistryFilePath(file_.string()); }
    void TearDown() override {
        // ScopedKey locals of the test body are gone by now, but a key held as a fixture member
        // must be closed before this count.
        EXPECT_EQ(lyra::registryOpenKeyCount(), 0u) << "a key handle was left open";
        lyra::setRegistryFilePath("");
    }

    // Declaration order matters: file_ is built from dir_, and dir_ from scratch_.
    ScratchDir scratch_{"registry"};
    const std::filesystem::path dir_ = scratch_.path();
    const std::filesystem::path file_ = dir_ / "registry.reg";
};

} // namespace lyra::test
