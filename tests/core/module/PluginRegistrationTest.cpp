// The registration helpers on their own, in this test's module state.

#include "core/module/PluginRegistration.h"

#include "RegistryFixture.h"
#include "core/module/CPluginApp.h"
#include "core/page/CPlugPropPage.h"
#include "platform/afx/COleObjectFactory.h"
#include "platform/win32/Module.h"

#include "platform/afx/AfxModuleState.h"
#include <unistd.h>

using DeleteKeyTreeTest = RegistryFixture;

TEST_F(DeleteKeyTreeTest, DeletesAWholeTreeAndLeavesItsSiblings) {
    // Creating a path creates its missing parents too, so Root gets branches of different depth:
    // A1 has a child of its own, A2 and B have none.
    for (const char* path : {"Root\\A\\A1\\A11", "Root\\A\\A2", "Root\\B", "Sibling"}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Root itself goes with everything below it.
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, "Root"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Root"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Sibling"));
    // A key that cannot be opened answers the open error.
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, "Root"), ERROR_FILE_NOT_FOUND);
}

using RegisterServerClassTest = RegistryFixture;

TEST_F(RegisterServerClassTest, WritesNamePathAndThreadingModel) {
    // Given in lower case on purpose for the key check below.
    constexpr CLSID clsid = lyra::guid("{6bbfa6df-8637-479c-8c39-07d2caaaddea}");
    // The path is passed in by the caller and written as it stands.
    ASSERT_EQ(RegisterServerClass(clsid, "Strumline", "Both", "/opt/lyra/libStrumline.so"), S_OK);
    // The key is the upper-case registry text of the CLSID.
    EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT, "CLSID"), std::set<std::string>{"{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}"});
    const std::string key = "CLSID\\{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}";
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, key), "Strumline");
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, key + "\\InprocServer32"), "/opt/lyra/libStrumline.so");
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel"), "Both");
}

// The folder runs up to and including the last separator, whether slash or backslash. In the mixed
// case that is the slash before libx.so, so the earlier backslash stays as it was; a bare file
// name gives an empty folder.
TEST(PluginApp, ModuleFolderIsTheDirectoryWithItsSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Plug\\x.dll", "C:\\Plug\\"},
        {"/opt/lyra/bin/libStrumline.so", "/opt/lyra/bin/"},
        {"/libx.so", "/"},
        {"libx.so", ""},
        {"/opt/lyra\\mixed/libx.so", "/opt/lyra\\mixed/"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CPluginApp::FolderOf(c.path), c.folder) << c.path;
}

TEST(PluginApp, StartRegistersFactoriesNamesTheProfileAndHooksTheHost) {
    // Declared first because the factory and the app both take its address; it is also destroyed
    // after them.
    AFX_MODULE_STATE state(TRUE, GetModuleHandle(nullptr));
    COleObjectFactory factory(&state, lyra::guid("{33333333-0000-0000-0000-000000000001}"),
                              RUNTIME_CLASS(CPlugPropPage), FALSE, "Test Page");
    CPluginApp app(&state);
    // Attaching does the start-up work that the checks below look at.
    ASSERT_TRUE(AfxDllProcessAttach(&state));

    EXPECT_TRUE(factory.IsRegistered());
    EXPECT_STREQ(app.m_pszAppName, "core_module_tests");
    EXPECT_STREQ(app.m_pszRegistryKey, "MERIDIAN\\LYRA");
    EXPECT_STREQ(app.m_pszProfileName, "core_module_tests");
    char exe[4096];
    // readlink writes no terminator, so one byte is held back for the zero added below.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    const std::string exePath(exe);
    // Keeps the last slash: for /a/b/tests rfind gives 4, and the first 5 characters are /a/b/.
    EXPECT_EQ(std::string(app.GetModuleFolder()), exePath.substr(0, exePath.rfind('/') + 1));
    ASSERT_NE(app.GetHostWndHook(), nullptr);
    EXPECT_NE(app.GetHostWndHook()->GetHook(), nullptr);
    {
        // GetPluginApp answers for the current module state, so this state is made current until
        // the block ends.
        AFX_MANAGE_STATE(&state);
        EXPECT_EQ(GetPluginApp(), &app);
    }

    AfxDllProcessDetach(&state);
    // Detaching lets go of the hook while the app object itself lives on, which is why it can
    // still be asked.
    EXPECT_EQ(app.GetHostWndHook(), nullptr);
}
