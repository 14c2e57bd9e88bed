/*
 * Provokes failures of CoCreateInstance and checks that each gives its own HRESULT. The fixture
 * keeps the registry in a file in a scratch directory, so a test registers a server by writing the
 * InprocServer32 key itself. The one test moves from an unregistered class to a missing library to
 * a library that is no COM server, and each registration overwrites the one before, so the order
 * of the steps matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "support/ScratchDir.h"

namespace {

constexpr CLSID kClass = lyra::guid("{0A0B0C0D-1111-2222-3333-444455556666}");

class Activation : public testing::Test {
protected:
    void SetUp() override { lyra::setRegistryFilePath(dir_.file("registry.reg")); }
    void TearDown() override { lyra::setRegistryFilePath(""); }
    // Registers kClass as served by the library at path.
    void registerServer(const std::string& path) {
        const std::string key = "CLSID\\" + lyra::guidToString(kClass) + "\\InprocServer32";
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        // The null value name sets the key's default value, and the size counts the terminating
        // null: a path of 5 characters is stored as 6 bytes.
        ASSERT_EQ(RegSetValueEx(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                static_cast<DWORD>(path.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(h);
    }
    static std::string binDir() {
        // The environment variable wins over the compiled-in directory; unset or empty, it falls
        // back to the macro.
        const char* env = std::getenv("LYRA_BIN_DIR");
        return env && *env ? env : LYRA_BIN_DIR;
    }
    lyra::test::ScratchDir dir_{"lyra-activation"};
};

TEST_F(Activation, EachWayOfNotFindingTheServerHasItsOwnCode) {
    // Starts out non-null, so the null check below shows that the failing call itself cleared it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    registerServer((dir_ / "missing.so").string());
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);

    // A real library that is no COM server.
    registerServer(binDir() + "/libplatform.so");
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_ERRORINDLL);

    // By now the class is registered, but only in process, so asking for a local server still
    // finds no class.
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
}

} // namespace
