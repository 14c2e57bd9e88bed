/*
 * Builds a plug-in's document and property page through COM and keeps them in a tool window.
 * open() does the whole set-up in order, and release() undoes as much of it as was reached, so the
 * same teardown serves a failed open and a normal end. Between the two, showPage() and hidePage()
 * activate and deactivate the page while the document stays connected. The active_ flag tells the
 * message handler whether the page may be given sizes and focus.
 */
#include "host/app/PaletteWindow.h"

#include "host/SeqHost.h"
#include "host/app/PageSite.h"
#include "platform/com/Activation.h"
#include "platform/com/TaskMemory.h"

namespace lyra::host::app {

namespace {

// These styles both create the window and convert client sizes to frame sizes, so a change here
// reaches both.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

// The strings were allocated by the page, and the caller of GetPageInfo owns them. CoTaskMemFree
// accepts null, so a page may leave some unset.
void freePageInfo(PROPPAGEINFO& info) {
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    info.pszTitle = info.pszDocString = info.pszHelpFile = nullptr;
}

// The extent of what a page shows: the union of its visible windows, in its own
// client coordinates. A page whose controls reach past the size it reports
// would otherwise be cut off at the window's edge.
SIZE shownExtent(HWND page) {
    struct Extent {
        HWND page;
        RECT box;
    } extent{page, {0, 0, 0, 0}};
    // The box starts as the page's own client area, so the result is at least that large; children
    // can only push the right and bottom edges out.
    GetClientRect(page, &extent.box);
    EnumChildWindows(
        page,
        [](HWND child, LPARAM data) -> BOOL {
            auto& e = *reinterpret_cast<Extent*>(data);
            if (!IsWindowVisible(child))
                return TRUE;
            RECT r{};
            GetWindowRect(child, &r);
            // GetWindowRect gives screen coordinates. The rectangle is mapped as two points into
            // the page's client area to be comparable with the box.
            MapWindowPoints(nullptr, e.page, reinterpret_cast<POINT*>(&r), 2);
            e.box.right = std::max(e.box.right, r.right);
            e.box.bottom = std::max(e.box.bottom, r.bottom);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&extent));
    return {extent.box.right, extent.box.bottom};
}

std::string hresultText(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

} // namespace

PaletteWindow::PaletteWindow(Key, SeqHost& host, PluginEntry plugin, Hooks hooks)
    : host_(host), plugin_(std::move(plugin)), hooks_(std::move(hooks)) {
    registerClass(kClassName, 0, COLOR_BTNFACE);
}

std::unique_ptr<PaletteWindow> PaletteWindow::open(SeqHost& host, HWND hostWindow, const PluginEntry& plugin, POINT at,
                                                   Hooks hooks, const DocumentState* state, std::string* error) {
    // Every failed step leaves through here. Returning from open() destroys w, and its destructor
    // runs release() on whatever exists by then, so release() has to cope with each half-built
    // state.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = plugin.name + ": " + why;
        return nullptr;
    };
    auto w = std::make_unique<PaletteWindow>(Key{}, host, plugin, std::move(hooks));
    HRESULT hr = CoCreateInstance(plugin.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISeqPlugin, w->document_.putVoid());
    if (FAILED(hr))
        return fail("its document cannot be created (" + hresultText(hr) + ")");
    DWORD caps = 0;
    if (FAILED(hr = host.connect(w->document_.get(), &caps)))
        return fail("its document refused the connection (" + hresultText(hr) + ")");
    // Set only once the host has accepted the document, so that release() does not disconnect one
    // that was refused.
    w->connected_ = true;
    if (state) {
        const ComPtr<IPersistStream> persist = w->persistence();
        if (!persist || FAILED(hr = loadDocumentState(*state, persist.get())))
            return fail("its stored state cannot be restored (" + hresultText(hr) + ")");
    }

    ComPtr<ISpecifyPropertyPages> pages;
    CAUUID ids{0, nullptr};
    if (FAILED(w->document_->QueryInterface(IID_ISpecifyPropertyPages, pages.putVoid())) ||
        FAILED(pages->GetPages(&ids)) || ids.cElems < 1 || !ids.pElems) {
        // The pointer starts as null, so freeing it is harmless when the document never filled the
        // array.
        CoTaskMemFree(ids.pElems);
        return fail("it names no page");
    }
    // Only the first page is used; its class id is copied out before the array is freed.
    const CLSID pageClass = ids.pElems[0];
    CoTaskMemFree(ids.pElems);
    if (FAILED(hr = CoCreateInstance(pageClass, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, w->page_.putVoid())))
        return fail("its page cannot be created (" + hresultText(hr) + ")");

    // The site's callback keeps this raw address. It stays the same when the unique_ptr is moved
    // out to the caller, and release() takes the site from the page before the window goes.
    PaletteWindow* self = w.get();
    w->site_ = ComPtr<PageSite>::adopt(new PageSite(
        [self](MSG* msg) { return self->hooks_.translateHostKey ? self->hooks_.translateHostKey(msg) : S_FALSE; }));
    if (FAILED(hr = w->page_->SetPageSite(w->site_.get())))
        return fail("its page refused the site (" + hresultText(hr) + ")");
    IUnknown* objects[] = {w->document_.get()};
    if (FAILED(hr = w->page_->SetObjects(1, objects)))
        return fail("its page refused the document (" + hresultText(hr) + ")");
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    if (FAILED(hr = w->page_->GetPageInfo(&info)))
        return fail("its page gives no size (" + hresultText(hr) + ")");
    freePageInfo(info);
    // A lower bound for the client size: a page reporting 50 by 200 gets 80 by 200.
    w->size_ = {std::max<LONG>(info.size.cx, 80), std::max<LONG>(info.size.cy, 60)};

    RECT frame{0, 0, w->size_.cx, w->size_.cy};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    // AdjustWindowRectEx moves left and top below zero, so the outer size is the difference of the
    // edges and not right and bottom alone.
    const RECT rect{at.x, at.y, at.x + frame.right - frame.left, at.y + frame.bottom - frame.top};
    if (!w->create(kClassName, kExStyle, plugin.name.c_str(), kStyle, rect, hostWindow))
        return fail("its window cannot be created");
    if (!w->showPage())
        return fail("its page cannot be shown");
    // Done after the page is shown, because shownExtent counts only visible windows.
    w->fitToPage();
    return w;
}

PaletteWindow::~PaletteWindow() { release(); }

ComPtr<IPersistStream> PaletteWindow::persistence() const {
    ComPtr<IPersistStream> persist;
    if (document_)
        document_->QueryInterface(IID_IPersistStream, persist.putVoid());
    return persist;
}

HWND PaletteWindow::pageWindow() const { return hwnd() && active_ ? GetWindow(hwnd(), GW_CHILD) : nullptr; }

DWORD PaletteWindow::lastStatus() const { return site_ ? site_->lastStatus() : 0; }

bool PaletteWindow::activate() {
    RECT client{0, 0, size_.cx, size_.cy};
    GetClientRect(hwnd(), &client);
    if (FAILED(page_->Activate(hwnd(), &client, FALSE)))
        return false;
    active_ = true;
    page_->Show(SW_SHOW);
    return true;
}

void PaletteWindow::fitToPage() {
    const HWND page = pageWindow();
    if (!page)
        return;
    const SIZE shown = shownExtent(page);
    if (shown.cx <= size_.cx && shown.cy <= size_.cy)
        return;
    // Each direction grows by itself and neither shrinks: 200 by 100 with contents of 240 by 90
    // becomes 240 by 100.
    size_ = {std::max(shown.cx, size_.cx), std::max(shown.cy, size_.cy)};
    RECT frame{0, 0, size_.cx, size_.cy};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    // WM_SIZE moves the page to the larger client area.
    SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PaletteWindow::showPage() {
    if (!page_ || !hwnd())
        return false;
    if (!active_ && !activate())
        return false;
    ShowWindow(hwnd(), SW_SHOW);
    SetActiveWindow(hwnd());
    if (HWND child = pageWindow())
        SetFocus(child);
    return true;
}

void PaletteWindow::hidePage() {
    if (hwnd())
        ShowWindow(hwnd(), SW_HIDE);
    if (active_) {
        // Cleared before the call, so that messages arriving during Deactivate already find the
        // page inactive.
        active_ = false;
        page_->Deactivate();
    }
}

// Each pointer and flag is cleared as it is dealt with, so a second call, such as the destructor's
// after an explicit release, finds nothing left to do.
void PaletteWindow::release() {
    if (page_) {
        if (active_) {
            active_ = false;
            page_->Deactivate();
        }
        page_->SetObjects(0, nullptr);
        if (site_)
            page_->SetPageSite(nullptr);
        page_ = nullptr;
    }
    site_ = nullptr;
    if (hwnd())
        DestroyWindow(hwnd());
    if (document_) {
        // The disconnect needs the document alive, so it comes before the last reference is
        // dropped.
        if (connected_)
            host_.disconnect(document_.get());
        connected_ = false;
        document_ = nullptr;
    }
}

LRESULT PaletteWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (active_ && page_) {
            // lParam packs the new client width in its low word and the height in its high word.
            const RECT r{0, 0, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
            page_->Move(&r);
        }
        return 0;
    case WM_CLOSE:
        // The message is answered here and not passed on: the window is hidden, not destroyed, and
        // the document keeps its state for the next showPage().
        hidePage();
        if (hooks_.closed)
            hooks_.closed(*this);
        return 0;
    case WM_SETFOCUS:
        if (HWND child = pageWindow())
            SetFocus(child);
        return 0;
    default:
        return AppWindow::onMessage(message, wParam, lParam);
    }
}

} // namespace lyra::host::app
