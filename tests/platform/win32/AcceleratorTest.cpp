// Accelerator tables: which keys and modifiers become which commands.

#include "WindowFixture.h"
#include "platform/win32/input/Input.h"

using namespace lyra::test;

namespace {

// The order of the entries counts in the tests: index 1 is Ctrl+Z, index 2 is Alt+R, and the seven
// entries are the count that CopyAcceleratorTable must report. The last entry lacks FVIRTKEY, so
// it is matched against the typed character and not against the key.
constexpr lyra::AcceleratorEntry kEntries[] = {
    {FVIRTKEY | FNOINVERT, 'M', 1521},
    {FVIRTKEY | FNOINVERT | FCONTROL, 'Z', 57643},
    {FVIRTKEY | FNOINVERT | FALT, 'R', 32773},
    {FVIRTKEY | FNOINVERT | FSHIFT, VK_F2, 40270},
    {FVIRTKEY | FNOINVERT, VK_DOWN, 4069},
    {FVIRTKEY | FNOINVERT, 'M', 9999}, // the same key again: the first wins
    {0, 'q', 7},                       // a character
};
constexpr lyra::AcceleratorResource kTables[] = {{4014, kEntries}};
const lyra::ResourceSet kSet{.accelerators = kTables};

class Accelerators : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        lyra::registerResources(module, lyra::Language::English, &kSet);
        window = topLevel("accel");
        SetFocus(window);
        // Creating and focusing the window makes messages of its own; they are dropped here so
        // that a test begins with an empty queue and an empty record.
        drainAndForget();
    }
    void TearDown() override {
        lyra::unregisterResources(module);
        WindowTest::TearDown();
    }
    // Presses the key with the modifiers and answers the commands the table made.
    std::vector<WORD> press(HACCEL table, UINT vk, std::initializer_list<UINT> modifiers) {
        lyra::injectKeyPress(vk, modifiers);
        // Cleared before the pump, so that the record holds just what this key press dispatches.
        received().clear();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A translated message is not dispatched as well, because TranslateAccelerator has by
            // then sent WM_COMMAND to the window. An untranslated key goes through
            // TranslateMessage, which posts the WM_CHAR that the 'q' entry is matched against on a
            // later turn of the loop.
            if (!TranslateAccelerator(window, table, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        std::vector<WORD> commands;
        for (const Received& r : received())
            if (r.message == WM_COMMAND) {
                EXPECT_EQ(HIWORD(r.wParam), 1) << "from an accelerator";
                commands.push_back(LOWORD(r.wParam));
            }
        return commands;
    }
    HMODULE module = reinterpret_cast<HMODULE>(0x6160);
    HWND window = nullptr;
};

} // namespace

TEST_F(Accelerators, KeysWithExactlyTheirModifiersBecomeCommands) {
    HACCEL table = LoadAccelerators(module, MAKEINTRESOURCE(4014));
    ASSERT_TRUE(table);
    struct Case {
        UINT vk;
        std::initializer_list<UINT> modifiers;
        std::vector<WORD> commands;
    };
    // Modifiers must match exactly: Ctrl+Shift+Z gives nothing although Ctrl+Z is in the table.
    // Plain M gives 1521 and not 9999, since the search stops at the first match. VK_NUMPAD2 is
    // another virtual key than VK_DOWN and must not stand in for it.
    const Case cases[] = {
        {'M', {}, {1521}},
        {'M', {VK_SHIFT}, {}},
        {'M', {VK_CONTROL}, {}},
        {'Z', {VK_CONTROL}, {57643}},
        {'Z', {}, {}},
        {'Z', {VK_CONTROL, VK_SHIFT}, {}},
        {'R', {VK_MENU}, {32773}},
        {'R', {}, {}},
        {VK_F2, {VK_SHIFT}, {40270}},
        {VK_F2, {}, {}},
        {VK_DOWN, {}, {4069}},
        {VK_NUMPAD2, {}, {}},
        {'Q', {}, {7}},        // typed 'q'
        {'Q', {VK_SHIFT}, {}}, // typed 'Q'
    };
    for (const Case& c : cases)
        EXPECT_EQ(press(table, c.vk, c.modifiers), c.commands)
            << "key " << c.vk << " with " << c.modifiers.size() << " modifiers";
}

TEST_F(Accelerators, TablesAreCreatedCopiedAndDestroyed) {
    HACCEL loaded = LoadAccelerators(module, MAKEINTRESOURCE(4014));
    EXPECT_EQ(LoadAccelerators(module, MAKEINTRESOURCE(4014)), loaded); // loaded once
    // With a null buffer the call only counts the entries.
    EXPECT_EQ(CopyAcceleratorTable(loaded, nullptr, 0), 7);
    ACCEL copy[7];
    ASSERT_EQ(CopyAcceleratorTable(loaded, copy, 7), 7);
    EXPECT_EQ(copy[2].cmd, 32773);
    EXPECT_EQ(copy[2].fVirt, FVIRTKEY | FNOINVERT | FALT);
    // copy + 1 with a count of one makes a table of the Ctrl+Z entry alone, so M gives no command
    // in it.
    HACCEL made = CreateAcceleratorTable(copy + 1, 1);
    EXPECT_EQ(press(made, 'Z', {VK_CONTROL}), (std::vector<WORD>{57643}));
    EXPECT_EQ(press(made, 'M', {}), std::vector<WORD>{});
    EXPECT_TRUE(DestroyAcceleratorTable(made));
    EXPECT_FALSE(DestroyAcceleratorTable(made));
    EXPECT_EQ(CopyAcceleratorTable(made, nullptr, 0), 0);
    // Reset first, so that the error read below can only come from the failing call.
    SetLastError(0);
    EXPECT_EQ(CreateAcceleratorTable(copy, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LoadAccelerators(module, MAKEINTRESOURCE(1)), nullptr);
}
