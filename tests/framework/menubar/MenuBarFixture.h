#pragma once
// What the menu-bar tests share: a page of their own (a class-library window
// with a rebar whose band 0 holds the bar, command handlers, the menu update
// a frame does on WM_INITMENUPOPUP with the key texts), its menu in English
// and Japanese, a host window around it, a registry of the test's own and a
// sound output that records what plays.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkIds.h"
#include "framework/accel/CAccelTable.h"
#include "framework/accel/MenuKeyTexts.h"
#include "framework/menubar/CMenuBar.h"
#include "framework/resources/PageResources.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/registry/Registry.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/Windows.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"
#include "platform/win32/resource/Resources.h"
#include "platform/win32/sound/SoundOutput.h"
#include "platform/win32/sound/Wave.h"
#include "support/ScratchDir.h"

namespace menubar_test {

// The page's own commands.
constexpr UINT ID_OPEN = 33001;       // handled; Ctrl+O by default
constexpr UINT ID_PRINT = 33002;      // its update handler disables it
constexpr UINT ID_PROPERTIES = 33003; // shares the mnemonic P with Print
constexpr UINT ID_DEEP = 33004;       // in the sub-menu
constexpr UINT ID_NOTHING = 33005;    // no handler
constexpr UINT ID_TOOLBAR = 33006;    // checked by its update handler
constexpr UINT ID_REBAR = 0xE804;

// File: Open, Print, Properties, More > (Deep), separator, Nothing. View: Toolbar.
constexpr lyra::MenuItemResource kBeforeEn[] = {
    {0, "&File", 0, MF_POPUP},         {1, "&Open...\tCtrl+K", ID_OPEN}, {1, "&Print", ID_PRINT},
    {1, "&Properties", ID_PROPERTIES}, {1, "&More", 0, MF_POPUP},        {2, "&Deep", ID_DEEP},
    {1, nullptr, 0, MF_SEPARATOR},     {1, "&Nothing", ID_NOTHING},
};
constexpr lyra::MenuItemResource kBetweenEn[] = {
    {0, "&View", 0, MF_POPUP},
    {1, "&Toolbar", ID_TOOLBAR},
};
constexpr lyra::MenuItemResource kBeforeJa[] = {
    {0, "ファイル(&F)", 0, MF_POPUP},     {1, "開く(&O)...\tCtrl+K", ID_OPEN}, {1, "印刷(&P)", ID_PRINT},
    {1, "プロパティ(&P)", ID_PROPERTIES}, {1, "その他(&M)", 0, MF_POPUP},      {2, "奥(&D)", ID_DEEP},
    {1, nullptr, 0, MF_SEPARATOR},        {1, "なにもしない(&N)", ID_NOTHING},
};
constexpr lyra::MenuItemResource kBetweenJa[] = {
    {0, "表示(&V)", 0, MF_POPUP},
    {1, "ツールバー(&T)", ID_TOOLBAR},
};
constexpr lyra::StringResource kStringsEn[] = {
    {ID_OPEN, "Open a file\nOpen\nFile"},
    {ID_PRINT, "Print the page\nPrint"},
    {ID_PROPERTIES, "Show the properties"},
    {ID_DEEP, "Go deeper\nDeep"},
};
constexpr lyra::StringResource kStringsJa[] = {
    {ID_OPEN, "ファイルを開きます。\n開く\nファイル"},
    {ID_PRINT, "ページを印刷します。\n印刷"},
    {ID_PROPERTIES, "プロパティを表示します。"},
    {ID_DEEP, "奥へ進みます。\n奥"},
};
constexpr lyra::AcceleratorEntry kKeys[] = {
    {FVIRTKEY | FNOINVERT | FCONTROL, 'O', ID_OPEN},
    {FVIRTKEY | FNOINVERT | FCONTROL, 'Z', ID_EDIT_UNDO},
};
constexpr lyra::AcceleratorResource kTables[] = {{IDR_ACCEL_DEFAULT_KEYS, kKeys}};

inline const lyra::PageResources& englishResources() {
    static const lyra::PageResources set(
        {kStringsEn, lyra::HelpPromptStrings(lyra::Language::English)},
        lyra::BuildPageMenu(lyra::Language::English, {kBeforeEn, {}, kBetweenEn, {}, "&About..."}), kTables);
    return set;
}
inline const lyra::PageResources& japaneseResources() {
    static const lyra::PageResources set(
        {kStringsJa, lyra::HelpPromptStrings(lyra::Language::Japanese)},
        lyra::BuildPageMenu(lyra::Language::Japanese, {kBeforeJa, {}, kBetweenJa, {}, "バージョン情報(&A)..."}),
        kTables);
    return set;
}

// The log of what the page saw, in order.
struct PageLog {
    std::vector<UINT> commands;        // WM_COMMAND ids
    std::vector<std::string> prompts;  // WM_SETMESSAGESTRING texts
    std::vector<std::string> initMenu; // the item texts of each WM_INITMENUPOPUP
    int heightChanges = 0;             // RBN_HEIGHTCHANGE from the rebar
};

// The page: a child of the host window with a rebar on top whose band 0 is
// the menu bar, as the property page builds it.
class TestPage : public CWnd {
public:
    PageLog log;
    CMenuBar bar;
    HWND rebar = nullptr;
    CAccelTable keys;
    BOOL printEnabled = FALSE;
    BOOL propertiesChecked = FALSE;
    // What else the page does to a popup on WM_INITMENUPOPUP, after the update.
    std::function<void(CMenu*)> onInitMenu;

    BOOL CreatePage(HWND host, CRect rect) {
        if (!CreateEx(0, nullptr, "page", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top, rect.Width(),
                      rect.Height(), host, nullptr))
            return FALSE;
        CMenu menu;
        menu.LoadMenu(IDR_ACCEL_MENU);
        keys.AddMenuCommands(menu.m_hMenu);
        keys.ApplyDefaultKeys(IDR_ACCEL_DEFAULT_KEYS);
        rebar =
            CreateWindowEx(0, REBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | RBS_BANDBORDERS | CCS_TOP, 0, 0, rect.Width(),
                           10, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_REBAR)), nullptr, nullptr);
        if (!rebar || !bar.Create(this, IDR_MENUBAR_TEMPLATE, IDR_ACCEL_MENU))
            return FALSE;
        REBARBANDINFO band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
        band.fStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;
        band.hwndChild = bar.m_hWnd;
        band.cxMinChild = 0;
        band.cyMinChild = static_cast<UINT>(bar.GetRowCount(rect.Width()) * (GetSystemMetrics(SM_CYMENU) + 2));
        ::SendMessage(rebar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
        bar.LayoutItems();
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && bar.m_hWnd && bar.KeyboardHook(pMsg))
            return TRUE;
        return CWnd::PreTranslateMessage(pMsg);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0)
            log.commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }

protected:
    DECLARE_MESSAGE_MAP()

    afx_msg void OnSize(UINT nType, int cx, int cy) {
        CWnd::OnSize(nType, cx, cy);
        if (!rebar || !bar.m_hWnd)
            return;
        RECT r{};
        ::GetWindowRect(rebar, &r);
        ::MoveWindow(rebar, 0, 0, cx, r.bottom - r.top, TRUE);
        bar.FitBand(rebar, 0, cx);
    }

    // As a frame does: each item's update handler, greying what nobody
    // handles; then the current keys after the tabs.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
        if (bSysMenu)
            return;
        CCmdUI state;
        state.m_pMenu = pPopupMenu;
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
        for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
            state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
            state.m_pSubMenu =
                state.m_nID == 0xFFFFFFFF ? pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex)) : nullptr;
            if (state.m_nID != 0 && !state.m_pSubMenu)
                state.DoUpdate(this, TRUE);
        }
        ShowKeyTextsInMenu(pPopupMenu->m_hMenu, keys);
        std::string items;
        for (UINT i = 0; i < pPopupMenu->GetMenuItemCount(); ++i) {
            CString text;
            pPopupMenu->GetMenuString(i, text, MF_BYPOSITION);
            items += (i ? "|" : "") + text.str();
        }
        log.initMenu.push_back(items);
        if (onInitMenu)
            onInitMenu(pPopupMenu);
    }

    afx_msg LRESULT OnSetMessageString(WPARAM, LPARAM lParam) {
        log.prompts.emplace_back(reinterpret_cast<const char*>(lParam));
        return 0;
    }
    afx_msg void OnHeightChange(NMHDR*, LRESULT*) { ++log.heightChanges; }

    afx_msg void OnOpen() {}
    afx_msg void OnPrint() {}
    afx_msg void OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->Enable(printEnabled); }
    afx_msg void OnProperties() {}
    afx_msg void OnUpdateProperties(CCmdUI* pCmdUI) { pCmdUI->SetCheck(propertiesChecked); }
    afx_msg void OnDeep() {}
    afx_msg void OnToolbar() {}
    afx_msg void OnUpdateToolbar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
};

// Plays nothing; keeps the samples of each sound started.
class RecordingOutput : public lyra::SoundOutput {
public:
    explicit RecordingOutput(std::vector<std::size_t>& played) : played_(played) {}
    bool start(const lyra::Wave& wave, bool) override {
        played_.push_back(wave.samples.size());
        return true;
    }
    void stop() override {}
    bool playing() const override { return false; }

private:
    std::vector<std::size_t>& played_;
};

// A WAVE file of n silent 8-bit samples, so each sound is told by its length.
inline void writeWave(const std::filesystem::path& path, std::uint32_t n) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + n);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    f.write("data", 4);
    u32(n);
    for (std::uint32_t i = 0; i < n; ++i)
        f.put(static_cast<char>(0x80));
}

inline void setScheme(const char* event, const std::string& file) {
    const std::string key = std::string("AppEvents\\Schemes\\Apps\\.Default\\") + event + "\\.Current";
    HKEY hkey = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hkey, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(hkey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                  static_cast<DWORD>(file.size() + 1));
    RegCloseKey(hkey);
}

inline LRESULT hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline std::vector<UINT>& hostClicks() {
    static std::vector<UINT> clicks;
    return clicks;
}
inline LRESULT hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN)
        hostClicks().push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class MenuBarTest : public testing::Test {
protected:
    static constexpr const char* kHostClass = "MenuBarTestHost";

    void SetUp() override {
        lyra::setManualClock(true);
        setenv("LYRA_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
        lyra::setSoundOutput(std::make_unique<RecordingOutput>(played_));
        lyra::registerResources(module(), lyra::Language::English, englishResources().Set());
        lyra::registerResources(module(), lyra::Language::Japanese, japaneseResources().Set());
        previousResources_ = AfxGetResourceHandle();
        AfxSetResourceHandle(module());
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = hostProc;
            wc.lpszClassName = kHostClass;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        hostClicks().clear();
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work_, 0);
    }

    void TearDown() override {
        page_.reset();
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        pump();
        ReleaseCapture();
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(previousResources_);
        lyra::unregisterResources(module());
        lyra::setSoundOutput(nullptr);
        lyra::setUserLanguageOverride(nullptr);
        if (oldRegistry_.empty())
            unsetenv("LYRA_REGISTRY");
        else
            setenv("LYRA_REGISTRY", oldRegistry_.c_str(), 1);
    }

    HMODULE module() { return reinterpret_cast<HMODULE>(&module_); }

    // The host window at rect (screen) with the page filling its client area.
    TestPage& makePage(CRect rect = CRect(100, 100, 600, 400)) {
        host_ = CreateWindowEx(0, kHostClass, "host", WS_POPUP | WS_VISIBLE, rect.left, rect.top, rect.Width(),
                               rect.Height(), nullptr, nullptr, nullptr, nullptr);
        page_ = std::make_unique<TestPage>();
        EXPECT_TRUE(page_->CreatePage(host_, CRect(0, 0, rect.Width(), rect.Height())));
        page_->SetFocus();
        pump();
        return *page_;
    }

    // Dispatches everything queued, offering keys to the page's
    // pre-translation first, as the page's keyboard translation does.
    static void pump() {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // The centre of a bar item, of a drop-down item, in screen coordinates.
    POINT barItem(int index) {
        CRect r = page_->bar.GetItemRect(index);
        page_->bar.ClientToScreen(&r);
        return r.CenterPoint();
    }
    static POINT dropItem(CMenuWnd* w, int index) {
        CRect r = w->GetItemRect(index);
        w->ClientToScreen(&r);
        return r.CenterPoint();
    }
    // Moves there three times: a drop-down ignores the first move after it
    // opens or its child opens or closes, and a child's first move is
    // ignored by both.
    static void hover(POINT p) {
        for (int dy : {-2, -1, 0}) {
            lyra::injectMouseMove({p.x, p.y + dy});
            pump();
        }
    }
    static void click(POINT p) {
        lyra::injectClick(p);
        pump();
    }
    static void press(UINT vk, std::initializer_list<UINT> modifiers = {}) {
        lyra::injectKeyPress(vk, modifiers);
        pump();
    }
    CMenuWnd* dropDown() { return page_->bar.GetDropDown(); }
    static std::string itemText(CMenuWnd* w, int index) {
        char text[256] = {};
        GetMenuString(w->GetPopup(), static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
        return text;
    }

    int module_ = 0;
    HINSTANCE previousResources_ = nullptr;
    lyra::test::ScratchDir dir_{"menubar"};
    std::string oldRegistry_ = std::getenv("LYRA_REGISTRY") ? std::getenv("LYRA_REGISTRY") : "";
    std::vector<std::size_t> played_;
    std::unique_ptr<TestPage> page_;
    HWND host_ = nullptr;
    CRect work_;
};

} // namespace menubar_test
