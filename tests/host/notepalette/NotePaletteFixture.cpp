#include "NotePaletteFixture.h"

namespace lyra::notepalette {

void NotePaletteTest::SetUp() {
    setManualClock(true);
    Desktop::instance().setSize(800, 600);
    // Must come before the registration below, so that its keys land in the scratch file.
    setRegistryFilePath(dir_.file("registry.reg"));
    ASSERT_EQ(test::RegisterNotePalette(), S_OK);
    site = new FakeSite();
}

void NotePaletteTest::TearDown() {
    if (palette)
        palette->Release();
    // Null when Attach stopped early, as a failed ASSERT there returns before the later pointers
    // are set.
    if (object) {
        object->Detach();
        object->Release();
    }
    palette = nullptr;
    object = nullptr;
    if (parent && IsWindow(parent))
        DestroyWindow(parent);
    pump();
    if (site)
        site->Release();
    CoFreeUnusedLibraries();
    setRegistryFilePath("");
}

std::string NotePaletteTest::FirstRegisteredClass() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kNotePaletteRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char name[256] = {};
    const LONG found = RegEnumKey(key, 0, name, sizeof name);
    RegCloseKey(key);
    return found == ERROR_SUCCESS ? name : std::string();
}

void NotePaletteTest::Attach() {
    // A window class name can be registered only once per process, so the static keeps the result
    // for later tests.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "NotePaletteTestBar";
        return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    const SIZE size = BarSize(true);
    parent = CreateWindowEx(0, "NotePaletteTestBar", "", WS_POPUP | WS_VISIBLE, 100, 100, size.cx, size.cy, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    GUID clsid{};
    ASSERT_TRUE(guidFromString(FirstRegisteredClass(), &clsid));
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_INotePaletteObject, reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_EQ(object->Attach(site->identity(), parent), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_INotePalette, reinterpret_cast<void**>(&palette)), S_OK);
    ASSERT_NE(paletteWindow(), nullptr);
    SetActiveWindow(parent);
    pump();
}

void NotePaletteTest::pump() {
    MSG msg;
    // The cap ends the loop even if handlers keep posting new messages.
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

HWND NotePaletteTest::paletteWindow() const {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassName(child, name, sizeof name);
        if (std::string(name) == "LyraNotePalette")
            return child;
    }
    return nullptr;
}

void NotePaletteTest::click(int id) {
    // A user's clicks are apart in time: two at one instant would be a
    // double click.
    advanceClock(1000);
    RECT r{};
    GetWindowRect(control(id), &r);
    injectClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    pump();
}

void NotePaletteTest::type(int id, const std::string& digits) {
    click(id);
    // Select what the field holds, so the typing replaces it.
    injectKeyPress(VK_END);
    // Four backspaces from the end empty a field of up to four characters.
    for (std::size_t i = 0; i < 4; ++i)
        injectKeyPress(VK_BACK);
    // For '0' to '9' the character code equals the virtual key code, so digits need no mapping.
    for (char c : digits)
        injectKeyPress(static_cast<UINT>(c));
    pump();
}

NOTEPALETTE NotePaletteTest::values() {
    NOTEPALETTE v{};
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(palette->GetValues(&v), S_OK);
    return v;
}

} // namespace lyra::notepalette
