/*
 * Plays the host application for palette tests: it loads a palette library, makes the document and
 * its page through class factories, shows the page in a real top-level window and feeds it
 * injected input. The constructor redirects the environment, clock and language and then runs
 * load(), which stops at the first failure and leaves page_ empty. open() and activate() take the
 * page through the property-page protocol, while connected_, siteSet_ and active_ record how far
 * things got, so that close() and unload() undo just that much. Input helpers end in pump(), so
 * their effects are there when they return.
 */
#include "support/PageHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/com/Activation.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/message/Clock.h"
#include "support/NotePaletteServer.h"

namespace lyra::test {

namespace {

constexpr const char* kHostClass = "LyraTestPageHost";

std::string binFolder() {
    // An empty variable counts as unset and falls back to the folder compiled in as LYRA_BIN_DIR.
    const char* env = std::getenv("LYRA_BIN_DIR");
    return env && *env ? env : LYRA_BIN_DIR;
}

// The window that had the focus inside the host window when it was last
// deactivated; a host gives it back, as frames do, when a dialog closes.
HWND& savedFocus() {
    // Shared by all windows of the host class, so load() clears it for each new host.
    static HWND focus = nullptr;
    return focus;
}

LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOLORCHANGE) {
        // New system colours reach top-level windows only; a host's frame
        // passes them on to its windows, the page among them.
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessage(child, WM_SYSCOLORCHANGE, wParam, lParam);
        return 0;
    }
    if (message == WM_ACTIVATE) {
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // A focus outside this window is stored as null, which also drops an older value.
            savedFocus() = focus && IsChild(hwnd, focus) ? focus : nullptr;
        } else if (HWND focus = savedFocus(); focus && IsWindow(focus) && IsChild(hwnd, focus)) {
            // Returns without DefWindowProc, whose usual answer to activation is to put the focus
            // on the host window itself and would undo this.
            SetFocus(focus);
            return 0;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The page's frame is the host window's only child.
HWND firstChild(HWND parent) { return parent ? GetWindow(parent, GW_CHILD) : nullptr; }

// Travels through the LPARAM of EnumChildWindows: the id goes in, the window comes out.
struct FindById {
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK findById(HWND hwnd, LPARAM lParam) {
    auto* find = reinterpret_cast<FindById*>(lParam);
    if (GetDlgCtrlID(hwnd) == find->id) {
        find->found = hwnd;
        // Ends the enumeration, so the first window with the id wins.
        return FALSE;
    }
    return TRUE;
}

// An unset variable and an empty one both give an empty string; had tells them apart, so
// restoreEnv can unset the first and put back the second. The value is copied because a later
// setenv may invalidate the pointer.
void saveEnv(const char* name, std::string& old, bool& had) {
    const char* value = std::getenv(name);
    had = value != nullptr;
    old = value ? value : "";
}

void restoreEnv(const char* name, const std::string& old, bool had) {
    if (had)
        setenv(name, old.c_str(), 1);
    else
        unsetenv(name);
}

// The one host whose hook runs (tests make one at a time).
PageHost*& hookedHost() {
    static PageHost* host = nullptr;
    return host;
}

} // namespace

// ---- the site ------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TestPageSite::OnStatusChange(DWORD flags) {
    statusChanges.push_back(flags);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestPageSite::GetLocaleID(LCID* out) {
    // Counted before the pointer check, so a call with null counts as well.
    ++localeCalls;
    if (!out)
        return E_POINTER;
    *out = locale;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestPageSite::GetPageContainer(IUnknown** container) {
    if (container)
        *container = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TestPageSite::TranslateAccelerator(MSG* msg) {
    if (msg)
        translated.push_back(*msg);
    return translateResult;
}

// ---- the host --------------------------------------------------------------------------------

PageHost::PageHost(Palette palette, Language language)
    : PageHost([&] {
          // Goes through Options so that the members not named here keep their defaults.
          Options options;
          options.palette = palette;
          options.language = language;
          return options;
      }()) {}

PageHost::PageHost(const Options& options) : options_(options), language_(options.language) {
    if (options_.dataFolder.empty()) {
        scratch_.emplace("pagehost");
        dataFolder_ = scratch_->path();
    } else {
        dataFolder_ = options_.dataFolder;
    }
    saveEnv("LYRA_REGISTRY", oldRegistry_, hadRegistry_);
    saveEnv("XDG_DATA_HOME", oldDataHome_, hadDataHome_);
    // Must precede load(), which registers the note component and loads the palette library.
    setenv("LYRA_REGISTRY", (dataFolder_ / "registry.reg").c_str(), 1);
    setenv("XDG_DATA_HOME", (dataFolder_ / "data").c_str(), 1);
    setManualClock(true);
    // Hands over the address of the member, which therefore has to stay valid until the destructor
    // clears the override.
    setUserLanguageOverride(&language_);
    hookedHost() = this;
    hook_ = SetWindowsHookEx(WH_CALLWNDPROC, &PageHost::callWndProc, nullptr, GetCurrentThreadId());
    load();
}

LRESULT CALLBACK PageHost::callWndProc(int code, WPARAM wParam, LPARAM lParam) {
    PageHost* host = hookedHost();
    if (code == HC_ACTION && host && lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Sees each message as it is sent, before the window gets it. A non-zero high word of
        // lParam marks the window's system menu, which is left out, as are menus of windows other
        // than the page frame.
        if (sent->message == WM_INITMENUPOPUP && sent->hwnd == host->pageWindow() && !HIWORD(sent->lParam))
            host->initMenus_.push_back(reinterpret_cast<HMENU>(sent->wParam));
    }
    return CallNextHookEx(host ? host->hook_ : nullptr, code, wParam, lParam);
}

PageHost::~PageHost() {
    // Comes first, so that closing the page still runs under the redirected environment, the
    // language override and the hook.
    unload();
    if (hook_)
        UnhookWindowsHookEx(hook_);
    if (hookedHost() == this)
        hookedHost() = nullptr;
    setUserLanguageOverride(nullptr);
    restoreEnv("LYRA_REGISTRY", oldRegistry_, hadRegistry_);
    restoreEnv("XDG_DATA_HOME", oldDataHome_, hadDataHome_);
}

void PageHost::load() {
    // Static because a class name can be registered only once, while a test program makes many
    // hosts.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.lpszClassName = kHostClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClass(&wc) != 0;
    }();
    if (!registered)
        return;
    const RECT& r = options_.hostRect;
    // Takes a size and not a corner: the default rectangle from 40 to 680 and 40 to 520 gives 640
    // by 480.
    hostWindow_ = CreateWindowEx(0, kHostClass, "LYRA", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    if (!hostWindow_)
        return;
    // The user works in the host: its window is the active one.
    SetActiveWindow(hostWindow_);
    savedFocus() = nullptr;

    // A failed registration is reported, but loading goes on.
    if (options_.noteComponent && FAILED(RegisterNotePalette()))
        ADD_FAILURE() << "cannot register " << NotePaletteLibrary();
    const char* file = options_.palette == Palette::Chord ? "libStrumline.so" : "libSlurline.so";
    const std::string path = binFolder() + "/" + file;
    library_ = LoadLibrary(path.c_str());
    if (!library_) {
        ADD_FAILURE() << "cannot load " << path;
        return;
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(GetProcAddress(library_, "DllGetClassObject"));
    if (!getClassObject)
        return;
    const CLSID documentClass = options_.palette == Palette::Chord ? guid("{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}")
                                                                   : guid("{221527A8-99E3-435F-AF7F-9A60F7FBD70E}");

    // The document, as the host makes it: by its class, then connected.
    ComPtr<IClassFactory> documentFactory;
    if (FAILED(getClassObject(documentClass, IID_IClassFactory, documentFactory.putVoid())) ||
        FAILED(documentFactory->CreateInstance(nullptr, IID_ISeqPlugin, plugin_.putVoid())))
        return;
    if (FAILED(host_.connect(plugin_.get())))
        return;
    // Set only after connect() succeeded, so releaseDocument() never disconnects a document that
    // was not connected.
    connected_ = true;

    // The page the document names.
    ComPtr<ISpecifyPropertyPages> pages = plugin_.query<ISpecifyPropertyPages>();
    // Zeroed, so the failure branch can free pElems even if GetPages was never called; freeing
    // null does nothing.
    CAUUID named{};
    if (!pages || FAILED(pages->GetPages(&named)) || named.cElems == 0) {
        CoTaskMemFree(named.pElems);
        return;
    }
    // Copied out first, because the array belongs to the caller and is freed on the next line.
    const CLSID pageClass = named.pElems[0];
    CoTaskMemFree(named.pElems);
    ComPtr<IClassFactory> pageFactory;
    if (FAILED(getClassObject(pageClass, IID_IClassFactory, pageFactory.putVoid())) ||
        FAILED(pageFactory->CreateInstance(nullptr, IID_IPropertyPage, page_.putVoid())))
        return;
    // Made last, so it exists only if the page does. site() dereferences it unchecked, hence the
    // need to test loaded() first. unload() releases this reference.
    site_ = new TestPageSite;
}

HRESULT PageHost::open() {
    if (!page_)
        return E_UNEXPECTED;
    HRESULT hr = page_->SetPageSite(site_);
    if (FAILED(hr))
        return hr;
    // Set before SetObjects is tried, so that close() takes the site away even if that call fails.
    siteSet_ = true;
    IUnknown* objects[] = {plugin_.get()};
    if (FAILED(hr = page_->SetObjects(1, objects)))
        return hr;
    return activate();
}

HRESULT PageHost::activate() {
    if (!page_)
        return E_UNEXPECTED;
    RECT client{};
    GetClientRect(hostWindow_, &client);
    HRESULT hr = page_->Activate(hostWindow_, &client, FALSE);
    if (FAILED(hr))
        return hr;
    // Set before Show, so a page that was activated but failed to show is still deactivated by
    // close().
    active_ = true;
    hr = page_->Show(SW_SHOW);
    pump();
    return hr;
}

HRESULT PageHost::deactivate() {
    if (!page_)
        return E_UNEXPECTED;
    const HRESULT hr = page_->Deactivate();
    // Cleared whatever Deactivate answered; from here pump() offers the page no keys and
    // pageWindow() answers null.
    active_ = false;
    pump();
    return hr;
}

HRESULT PageHost::close() {
    if (!page_)
        return E_UNEXPECTED;
    // Each step runs even if an earlier one failed, and the first failure is the one answered.
    HRESULT result = S_OK;
    if (active_)
        result = deactivate();
    if (const HRESULT hr = page_->SetObjects(0, nullptr); FAILED(hr) && SUCCEEDED(result))
        result = hr;
    if (siteSet_) {
        // Cleared before the call, so a failure here does not make unload() close the page a
        // second time.
        siteSet_ = false;
        if (const HRESULT hr = page_->SetPageSite(nullptr); FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

void PageHost::releasePage() {
    page_.reset();
    active_ = false;
    siteSet_ = false;
    pump();
}

void PageHost::releaseDocument() {
    if (connected_) {
        // Needs the document pointer, so it comes before the reset.
        host_.disconnect(plugin_.get());
        connected_ = false;
    }
    plugin_.reset();
    pump();
}

HRESULT PageHost::canUnloadNow() const {
    auto canUnload =
        library_ ? reinterpret_cast<DllCanUnloadNowFn>(GetProcAddress(library_, "DllCanUnloadNow")) : nullptr;
    return canUnload ? canUnload() : E_UNEXPECTED;
}

// Tears down in order of dependence: page, site, document, host window and finally the library,
// whose code the objects and the page's windows need until they are gone. It also copes with a
// load() that stopped half-way and with a test that has already closed or released things.
void PageHost::unload() {
    if (page_ && (active_ || siteSet_))
        close();
    releasePage();
    if (site_)
        std::exchange(site_, nullptr)->Release();
    releaseDocument();
    if (hostWindow_ && IsWindow(hostWindow_))
        DestroyWindow(hostWindow_);
    hostWindow_ = nullptr;
    pump();
    if (library_)
        FreeLibrary(std::exchange(library_, nullptr));
}

// ---- finding windows ------------------------------------------------------------------------

HWND PageHost::pageWindow() const { return active_ ? firstChild(hostWindow_) : nullptr; }

HWND PageHost::view() const { return child(0xE900); }

HWND PageHost::child(int id) const {
    HWND page = pageWindow();
    if (!page)
        return nullptr;
    // EnumChildWindows visits descendants at every depth, so controls nested inside the view are
    // found too.
    FindById find{id};
    EnumChildWindows(page, findById, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

std::vector<HWND> PageHost::popups() const {
    std::vector<HWND> found;
    // Follows the z-order from the top, which gives the result its topmost-first order.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w != hostWindow_ && IsWindowVisible(w))
            found.push_back(w);
    return found;
}

std::filesystem::path PageHost::settingsFile() const {
    // Both palettes share the Strumline folder and differ in the file name only. The "data" part
    // must match the XDG_DATA_HOME set in the constructor.
    return dataFolder_ / "data" / "MERIDIAN" / "LYRA Common" / "Strumline" /
           (options_.palette == Palette::Chord ? "Strumline.stg" : "Slurline.stg");
}

// ---- the user ---------------------------------------------------------------------------------

void PageHost::pump() {
    MSG msg;
    // The bound ends the loop even if a handler keeps posting new messages.
    for (int i = 0; i < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // page_ and active_ are looked at again for each message, because dispatching the one
        // before may have closed the page. Only S_OK means the page took the key; with S_FALSE it
        // is translated and dispatched as usual.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && page_ && active_ &&
            page_->TranslateAccelerator(&msg) == S_OK)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void PageHost::advance(DWORD milliseconds) {
    // The clock moves first, so that timers falling due are found by the pump.
    advanceClock(milliseconds);
    pump();
}

void PageHost::press(UINT vk, std::initializer_list<UINT> modifiers) {
    injectKeyPress(vk, modifiers);
    pump();
}

void PageHost::click(POINT screen) {
    injectClick(screen);
    pump();
}

void PageHost::moveMouse(POINT screen) {
    injectMouseMove(screen);
    pump();
}

POINT PageHost::centreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // For example, a window from 40 to 680 and 40 to 520 gives (360, 280).
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool PageHost::screenshot(const std::filesystem::path& file) const {
    // Brings the desktop image up to date before it is saved.
    Desktop::instance().compose();
    return Desktop::instance().saveScreenshot(file.c_str(), hostWindow_);
}

} // namespace lyra::test
