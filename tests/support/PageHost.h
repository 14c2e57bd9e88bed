#pragma once
// A host for page tests: what the real host does to show a palette, with
// nothing of the palette linked in. It loads the palette's library
// (libStrumline.so or libSlurline.so from the build's bin folder), creates
// the document through the library's factory and connects it to a song of
// host::SeqHost, asks the document for its page (ISpecifyPropertyPages),
// creates the page through the factory and drives it through IPropertyPage:
// SetPageSite, SetObjects, Activate in a top-level host window, Show. Its
// pump hands every key message to the page's TranslateAccelerator first, as
// a host does, and dispatches the rest.
//
//   lyra::test::PageHost host(lyra::test::Palette::Chord);   // or {Palette::Bend, Language::Japanese}
//   ASSERT_TRUE(host.open());                              // SetPageSite ... Show
//   host.song().addTrack(...);                             // the song, as the host's user
//   host.press('8');  host.click(host.centreOf(4001));     // injected input, then pumped
//   EXPECT_EQ(host.site().translateCalls, ...);            // what the page told its site
//   host.close();                                          // Deactivate ... Release (also at the end)
//
// The page's windows are found as a user finds them: pageWindow() is the
// frame, view() its view (AFX_IDW_PANE_FIRST), child(id) any descendant by
// control id. Time stands still (the manual clock) until advance(ms). A
// modal dialog the page runs is answered by a ModalScript started before the
// input that opens it (support/ModalScript.h). The host window passes new
// system colours (WM_SYSCOLORCHANGE) on to the page, as hosts' frames do.
// The registry and the
// settings folder are a scratch folder of the host's own unless the options
// give one, so a second host can read what the first one wrote.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/host/SeqInterfaces.h"
#include "host/SeqHost.h"
#include "platform/com/ComObject.h"
#include "platform/com/PropertyPages.h"
#include "platform/win32/Windows.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/resource/Resources.h"
#include "support/ScratchDir.h"

namespace lyra::test {

enum class Palette { Chord, Bend };

// The host's IPropertyPageSite: it records what the page asks of it.
class TestPageSite final : public ComObject<SingleThreadedCount, IPropertyPageSite> {
public:
    STDMETHOD(OnStatusChange)(DWORD flags) override;
    STDMETHOD(GetLocaleID)(LCID* locale) override;
    STDMETHOD(GetPageContainer)(IUnknown** container) override;
    STDMETHOD(TranslateAccelerator)(MSG* msg) override;

    std::vector<DWORD> statusChanges;
    int localeCalls = 0;
    // Every message the page handed back to the host, in order.
    std::vector<MSG> translated;
    // What TranslateAccelerator answers.
    HRESULT translateResult = S_FALSE;
    LCID locale = 0x0409;
};

class PageHost {
public:
    struct Options {
        Palette palette = Palette::Chord;
        Language language = Language::English;
        // The host window's rectangle on the desktop (screen); the page fills
        // its client area.
        RECT hostRect{40, 40, 40 + 640, 40 + 480};
        // Where the registry and the settings files live; empty: a scratch
        // folder of this host's own.
        std::filesystem::path dataFolder;
        // The host's installation registered its note-palette component, as
        // lyra setup does; the chord page does not open without it.
        bool noteComponent = true;
    };

    explicit PageHost(Palette palette, Language language = Language::English);
    explicit PageHost(const Options& options);
    // Closes the page (when open), disconnects and unloads the library.
    ~PageHost();
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    // Whether the library, document and page were made; a test should
    // ASSERT_TRUE(host.loaded()) before it drives anything.
    bool loaded() const { return page_.get() != nullptr; }

    // SetPageSite(site), SetObjects(1, document), Activate(host window,
    // client rectangle), Show(SW_SHOW), then the queue is pumped. Answers the
    // first failing call's result, or S_OK.
    HRESULT open();
    // Deactivate, SetObjects(0), SetPageSite(null); the page object stays.
    HRESULT close();
    // Activate and Show again after Deactivate.
    HRESULT activate();
    HRESULT deactivate();

    // The host's reference to the page dropped without any protocol call
    // (a careless host); the page then goes with its window.
    void releasePage();
    // Disconnect, and the host's reference to the document dropped.
    void releaseDocument();
    // The library's DllCanUnloadNow: S_OK once none of its objects lives.
    HRESULT canUnloadNow() const;

    // ---- what the host holds ----
    host::SeqHost& song() { return host_; }
    IPropertyPage* page() const { return page_.get(); }
    TestPageSite& site() const { return *site_; }
    ISeqPlugin* document() const { return plugin_.get(); }
    HWND hostWindow() const { return hostWindow_; }
    // The page's frame window (the host window's child), null while inactive.
    HWND pageWindow() const;
    // The page's view, and any descendant of the page by control id.
    HWND view() const;
    HWND child(int id) const;
    // The visible top-level windows other than the host window, topmost
    // first: open drop-downs, dialogs, floating bars.
    std::vector<HWND> popups() const;
    // Each popup menu the page was sent WM_INITMENUPOPUP for, in order. The
    // menus stay readable (GetMenuString) while their drop-down is open.
    const std::vector<HMENU>& initMenus() const { return initMenus_; }
    // The registry file and settings folder of this host.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    std::filesystem::path settingsFile() const;

    // ---- the user ----
    // Dispatches everything queued; key messages go to the page's
    // TranslateAccelerator first, and those it takes are not dispatched.
    void pump();
    // Moves the manual clock on and pumps what became due.
    void advance(DWORD milliseconds);
    void press(UINT vk, std::initializer_list<UINT> modifiers = {});
    void click(POINT screen);
    void moveMouse(POINT screen);
    // The centre of a window (screen).
    static POINT centreOf(HWND window);
    // The desktop composed and the host window with what lies over it (open
    // drop-downs) saved as PNG.
    bool screenshot(const std::filesystem::path& file) const;

private:
    void load();
    void unload();
    static LRESULT CALLBACK callWndProc(int code, WPARAM wParam, LPARAM lParam);

    Options options_;
    std::optional<ScratchDir> scratch_;
    std::filesystem::path dataFolder_;
    std::string oldRegistry_;
    std::string oldDataHome_;
    bool hadRegistry_ = false;
    bool hadDataHome_ = false;
    Language language_ = Language::English;

    host::SeqHost host_;
    HMODULE library_ = nullptr;
    ComPtr<ISeqPlugin> plugin_;
    ComPtr<IPropertyPage> page_;
    TestPageSite* site_ = nullptr;
    HWND hostWindow_ = nullptr;
    bool connected_ = false;
    bool active_ = false;
    bool siteSet_ = false;
    HHOOK hook_ = nullptr;
    std::vector<HMENU> initMenus_;
};

} // namespace lyra::test
