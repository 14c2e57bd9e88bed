/*
 * Gives each test a registry file in a scratch directory and reads keys back through the Win32
 * registry calls. SetUp points the registry at that file and TearDown sets an empty path, so a
 * derived fixture calls the base SetUp before it touches the registry. The readers open a key,
 * query it and close it again. They answer a missing key with false, an empty set or a marker
 * value rather than a test failure, so the caller decides what absence means.
 */
#pragma once
// A registry file of the test's own, and small readers for what the tests
// check in it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/registry/Registry.h"
#include "support/ScratchDir.h"

class RegistryFixture : public testing::Test {
protected:
    void SetUp() override { lyra::setRegistryFilePath(registryPath); }
    void TearDown() override { lyra::setRegistryFilePath(""); }

    static bool KeyExists(HKEY root, const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    static std::set<std::string> SubKeys(HKEY root, const std::string& path) {
        std::set<std::string> names;
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return names;
        char name[256];
        // Counts up until the enumeration reports anything but success.
        for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
            names.insert(name);
        RegCloseKey(key);
        return names;
    }
    // "<missing>" when the key or value is not there or not REG_SZ.
    static std::string String(HKEY root, const std::string& path, const char* name = nullptr) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "<missing>";
        char buffer[4096] = {};
        // The buffer is zeroed and one byte is held back, so text stored without a terminator
        // still ends within it.
        DWORD type = 0, size = sizeof buffer - 1;
        const LONG rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : "<missing>";
    }
    // 0xDEADBEEF when missing or not REG_DWORD.
    static DWORD Dword(HKEY root, const std::string& path, const char* name) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0xDEADBEEF;
        DWORD value = 0, type = 0, size = sizeof value;
        const LONG rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS && type == REG_DWORD ? value : 0xDEADBEEF;
    }

    // The next two members are built from this one, and members are initialised in the order of
    // declaration, so the order must stay.
    lyra::test::ScratchDir scratch{"lyra-module"};
    const std::string dir = scratch.string();
    const std::string registryPath = dir + "/registry.reg";
};
