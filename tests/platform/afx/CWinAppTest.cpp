/*
 * Checks how a module's path becomes an application name, and how a CWinApp is started, stopped
 * and used to keep profile values in the registry. An app attaches itself to the module state it
 * is constructed with. AfxDllProcessAttach on that state then runs InitInstance, which sets the
 * registry key the profile calls depend on, and AfxDllProcessDetach runs ExitInstance.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/afx/CWinApp.h"
#include "platform/registry/Registry.h"
#include "support/ScratchDir.h"

TEST(WinApp, AppNameIsTheModuleFilesBaseName) {
    // Directories end at either kind of slash, and a version after ".so" goes with it. The "lib"
    // prefix is dropped only from a shared library's name, so library-tool keeps it, and "lib.so"
    // keeps it because nothing else would be left.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/opt/lyra/bin/libStrumline.so", "Strumline"},
        {"/opt/lyra/bin/libSlurline.so.1", "Slurline"},
        {"C:\\Plug\\x.dll", "x"},
        {"/usr/bin/lyra", "lyra"},
        {"/usr/bin/library-tool", "library-tool"},
        {"lib.so", "lib"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(lyra::afx::appNameFromModulePath(c.path), c.name) << c.path;
}

namespace {

// Only its address is used, as a module handle.
int anchor;

class CTestApp : public CWinApp {
public:
    using CWinApp::CWinApp;
    BOOL InitInstance() override {
        ++inits;
        SetRegistryKey("MERIDIAN\\LYRA");
        return initResult;
    }
    int ExitInstance() override {
        ++exits;
        return 0;
    }
    int inits = 0;
    int exits = 0;
    BOOL initResult = TRUE;
};

// Each test gets a registry file of its own.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override { lyra::setRegistryFilePath(dir + "/registry.reg"); }
    void TearDown() override { lyra::setRegistryFilePath(""); }
    lyra::test::ScratchDir scratch{"afx-profile"};
    const std::string dir = scratch.string();
    AFX_MODULE_STATE module{TRUE, reinterpret_cast<HMODULE>(&anchor)};
    // One past anchor is just a second, distinct handle value; it must not be dereferenced.
    AFX_MODULE_STATE otherModule{TRUE, reinterpret_cast<HMODULE>(&anchor + 1)};
};

} // namespace

TEST_F(ProfileTest, StartRunsInitInstanceInTheModuleAndNamesTheProfile) {
    CTestApp app(&module, "Strumline");
    EXPECT_EQ(module.m_pCurrentWinApp, &app);
    ASSERT_TRUE(AfxDllProcessAttach(&module));
    EXPECT_EQ(app.inits, 1);
    EXPECT_STREQ(module.m_lpszCurrentAppName, "Strumline");
    EXPECT_STREQ(app.m_pszProfileName, "Strumline");
    AfxDllProcessDetach(&module);
    EXPECT_EQ(app.exits, 1);

    CTestApp refusing(&otherModule, "x");
    // Has to be set before the attach, because InitInstance returns it from there.
    refusing.initResult = FALSE;
    EXPECT_FALSE(AfxDllProcessAttach(&otherModule));
    // A refused start still runs ExitInstance once.
    EXPECT_EQ(refusing.exits, 1);
}

TEST_F(ProfileTest, ValuesLiveUnderTheRegistryKeyAppAndSection) {
    CTestApp app(&module, "Strumline");
    EXPECT_EQ(app.GetProfileInt("Strumline Setup", "Channel", 5), 5u);  // no key yet: the default
    EXPECT_FALSE(app.WriteProfileInt("Strumline Setup", "Channel", 3)); // nor may it write
    ASSERT_TRUE(AfxDllProcessAttach(&module));

    ASSERT_TRUE(app.WriteProfileInt("Strumline Setup", "Channel", -3));
    ASSERT_TRUE(app.WriteProfileString("Strumline Setup", "Folder", "C:\\コード"));
    // Section and value names are matched without regard to case. The value comes back unsigned,
    // so the cast is needed to see -3 again.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("strumline setup", "CHANNEL", 0)), -3);
    EXPECT_STREQ(app.GetProfileString("Strumline Setup", "Folder"), "C:\\コード");
    EXPECT_STREQ(app.GetProfileString("Strumline Setup", "Missing", "dflt"), "dflt");
    EXPECT_STREQ(app.GetProfileString("Strumline Setup", "Missing"), "");

    HKEY key = nullptr;
    // Reads the value through the registry API to pin down where it lives: under Software come the
    // key given to SetRegistryKey, the app's name and then the section.
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\MERIDIAN\\LYRA\\Strumline\\Strumline Setup", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, "Channel", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // This is -3 as a 32-bit two's complement number.
    EXPECT_EQ(value, 0xFFFFFFFDu);
    RegCloseKey(key);

    // A string is not an integer: the default answers.
    EXPECT_EQ(app.GetProfileInt("Strumline Setup", "Folder", 9), 9u);
    // Writing a null string removes the value, so the next read falls back to its default.
    ASSERT_TRUE(app.WriteProfileString("Strumline Setup", "Folder", nullptr));
    EXPECT_STREQ(app.GetProfileString("Strumline Setup", "Folder", "gone"), "gone");
    AfxDllProcessDetach(&module);
}
