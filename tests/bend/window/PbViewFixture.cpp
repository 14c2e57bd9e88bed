/*
 * Runs the curve view in a real frame window on a simulated desktop and reads back what the user
 * would see. SetUp builds the host, the document and a hook that answers message boxes; open()
 * then creates frame and view, tests inject input, and pump() delivers it. The pixel readers pump
 * and compose first, because the screen shows nothing of a change until both have run. The byte
 * helpers at the end build track data for writeCurve(), which must have run before a test opens
 * the view on that curve.
 */
#include "PbViewFixture.h"

#include "host/transport/Transport.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/window/CWnd.h"
#include "platform/registry/Registry.h"
#include "platform/win32/display/Desktop.h"

using lyra::Desktop;
#include "platform/win32/display/PngFile.h"
#include "platform/win32/gdi/Surface.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace bendtest {

// The hook is a free function without access to the fixture object, so both share this one list.
// It lives as long as the process, which is why SetUp clears it.
std::vector<ShownMessage>& PbViewTestMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}

namespace {

// Looks for one pure yellow pixel in the top left 80 × 80 pixels of the box, cut off at its edges.
// The desktop is composed first, or the box might not be on the screen image yet.
bool isExclamationShown(HWND box) {
    Desktop::instance().compose();
    RECT r{};
    GetWindowRect(box, &r);
    for (int y = r.top; y < r.top + 80 && y < r.bottom; ++y)
        for (int x = r.left; x < r.left + 80 && x < r.right; ++x)
            if (lyra::toColorRef(Desktop::instance().screen().pixel(x, y)) == RGB(255, 255, 0))
                return true;
    return false;
}

// Answers every message box with Enter once its loop idles, keeping what it
// showed.
LRESULT answerBoxes(int code, WPARAM wParam, LPARAM lParam) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // A modal dialog loop sends WM_ENTERIDLE to its owner when its queue runs empty, with the
    // dialog's handle in lParam. By then the box has its texts and has been painted, so both can
    // be read.
    if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_DIALOGBOX) {
        const auto box = reinterpret_cast<HWND>(cwp->lParam);
        // The idle message can come again for the same box. The remembered handle keeps it to one
        // record and one Enter; a second Enter would go to whatever has the focus after the box.
        static HWND answered = nullptr;
        if (box != answered) {
            answered = box;
            ShownMessage shown;
            char buffer[512] = {};
            GetWindowText(box, buffer, sizeof buffer);
            shown.caption = buffer;
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                char cls[16] = {};
                GetClassName(c, cls, sizeof cls);
                GetWindowText(c, buffer, sizeof buffer);
                // Statics without text, such as one holding an icon, are passed over; with several
                // texts the last one stays.
                if (std::string(cls) == "Static" && buffer[0])
                    shown.text = buffer;
            }
            shown.exclamation = isExclamationShown(box);
            PbViewTestMessages().push_back(shown);
            lyra::injectKeyPress(VK_RETURN);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

std::vector<ShownMessage>& PbViewTest::messages() { return PbViewTestMessages(); }

void PbViewTest::SetUp() {
    lyra::setManualClock(true);
    Desktop::instance().setSize(800, 600);
    lyra::setRegistryFilePath((registry.path() / "registry.reg").string());
    // The module folder outlives a single test, so curves written by the one before must go.
    std::filesystem::remove_all(ModuleFolder() / "Pb");
    messages().clear();
    host.transport().useManualClock();
    track = host.addTrack({});
    block = host.addBlock(track, {SEQKIND_MIDI, 0, 96000, u""});
    doc = new slurline::CStrumlineDoc;
    // An MFC document otherwise deletes itself when its last view closes. This one has to survive
    // close() and is released in TearDown.
    doc->m_bAutoDelete = FALSE;
    // GetInterface adds no reference, so plugin is valid just as long as doc and is not released
    // by itself.
    plugin = static_cast<ISeqPlugin*>(doc->GetInterface(&IID_ISeqPlugin));
    ASSERT_EQ(host.connect(plugin), S_OK);
    boxHook = SetWindowsHookEx(WH_CALLWNDPROC, answerBoxes, nullptr, GetCurrentThreadId());
}

void PbViewTest::TearDown() {
    close();
    if (boxHook)
        UnhookWindowsHookEx(boxHook);
    // Destroys what a failed test may have left open, so that the next one starts with an empty
    // desktop.
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    pump();
    CWnd::DeleteTempMap();
    // Must come before the release below, since plugin points into the document.
    host.disconnect(plugin);
    doc->InternalRelease();
    lyra::setUserLanguageOverride(nullptr);
    lyra::setRegistryFilePath("");
}

void PbViewTest::writeCurve(const std::string& category, const std::string& file, const Bytes& track) {
    // The file counts 480 ticks to the quarter and the host 960, so times double on the way: a
    // bend at file tick 960 is at host tick 1920.
    writeFile(ModuleFolder() / "Pb" / category / file, smf(480, track));
}

DWORD PbViewTest::addNote(INT64 time, int key, DWORD duration, bool selected) {
    lyra::host::EventDesc n = lyra::host::EventDesc::note(time, static_cast<BYTE>(key), 100, duration);
    n.selected = selected;
    return host.addEvent(track, block, n);
}

DWORD PbViewTest::addBend(INT64 time, int value) {
    return host.addEvent(track, block, lyra::host::EventDesc::pitchBend(time, value));
}

slurline::CPbVw* PbViewTest::open() {
    // Makes the plug-in's module state current until the function returns, so that resources are
    // looked up there.
    AFX_MANAGE_STATE(PluginState());
    frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(slurline::CPbVw);
    context.m_pCurrentDoc = doc;
    RECT rect{0, 0, 600, 400};
    // Grows the client size to the outer size. Left and top become negative, which is why Create
    // gets differences and not rect.right and rect.bottom.
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
    if (!frame->Create(nullptr, "Slurline", WS_OVERLAPPEDWINDOW,
                       CRect(20, 20, 20 + rect.right - rect.left, 20 + rect.bottom - rect.top), nullptr, nullptr, 0,
                       &context)) {
        frame = nullptr;
        return nullptr;
    }
    frame->InitialUpdateFrame(doc, TRUE);
    pump();
    SetActiveWindow(frame->m_hWnd);
    pump();
    view = static_cast<slurline::CPbVw*>(frame->GetActiveView());
    return view;
}

void PbViewTest::close() {
    // A test may have closed the frame already, and TearDown calls this again. The frame object is
    // not deleted here, because an MFC frame deletes itself with its window.
    if (frame && IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    frame = nullptr;
    view = nullptr;
    pump();
}

void PbViewTest::pump() {
    MSG msg;
    // The limit ends the loop even if handlers keep posting new messages.
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // As in MFC's own message loop, the windows get a key before it is translated, so a view
        // can take Enter away from its edit box.
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

HWND PbViewTest::item(int id) const { return view ? GetDlgItem(view->m_hWnd, id) : nullptr; }

POINT PbViewTest::centreOf(int id) const {
    RECT r{};
    GetWindowRect(item(id), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT PbViewTest::areaPoint(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(item(slurline::IDC_PB_CURVE), &p);
    return p;
}

void PbViewTest::click(int id) {
    lyra::injectClick(centreOf(id));
    pump();
    lyra::advanceClock(1000); // the next click is not a double click
    pump();
}

std::string PbViewTest::textOf(int id) const {
    char text[256] = {};
    GetWindowText(item(id), text, sizeof text);
    return text;
}

COLORREF PbViewTest::areaPixel(int x, int y) {
    pump();
    Desktop::instance().compose();
    const POINT p = areaPoint(x, y);
    return lyra::toColorRef(Desktop::instance().screen().pixel(p.x, p.y));
}

std::vector<COLORREF> PbViewTest::areaPixels() {
    pump();
    Desktop::instance().compose();
    // Pixel (x, y) ends up at index y * 300 + x.
    std::vector<COLORREF> out;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const POINT p = areaPoint(x, y);
            out.push_back(lyra::toColorRef(Desktop::instance().screen().pixel(p.x, p.y)));
        }
    return out;
}

// The columns come out in ascending order, so front() is the leftmost one.
std::vector<int> PbViewTest::columnsOf(int y, COLORREF colour) {
    pump();
    Desktop::instance().compose();
    std::vector<int> out;
    for (int x = 0; x < 300; ++x) {
        const POINT p = areaPoint(x, y);
        if (lyra::toColorRef(Desktop::instance().screen().pixel(p.x, p.y)) == colour)
            out.push_back(x);
    }
    return out;
}

bool PbViewTest::saveScreenshot(const std::string& path) {
    pump();
    Desktop::instance().compose();
    // Cuts the frame's rectangle out of the whole screen, so windows lying over it are in the
    // picture too.
    RECT r{};
    GetWindowRect(frame->m_hWnd, &r);
    return lyra::writePng(path.c_str(), Desktop::instance().screen(), r);
}

std::vector<PbViewTest::Ev> PbViewTest::song() const {
    std::vector<Ev> out;
    for (const auto& [key, e] : host.song().block(track, block)->events) {
        // Puts the two 7-bit halves together again: data2 64 and data1 0 give 64 * 128 = 8192, the
        // centre.
        if (e.kind == SEQEV_PITCHBEND)
            out.push_back({e.kind, key.time, e.data2 * 128 + e.data1, 0});
        else if (e.kind == SEQEV_NOTE)
            out.push_back({e.kind, key.time, e.data1, static_cast<int>(e.value)});
        else
            out.push_back({e.kind, key.time, e.data1, e.data2});
    }
    return out;
}

// Writes 7-bit groups, the highest first, with the top bit set on all but the last. 960 is 7 * 128
// + 64 and becomes 87 40 in hex; 0 still gives one byte.
Bytes varLength(unsigned value) {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    while (value >>= 7)
        out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return out;
}

// The low 7 bits go first: 12288 is 96 * 128 and gives the data bytes 0 and 96. The value must lie
// in 0 to 16383, or the high byte is no longer a data byte.
Bytes bendAt(unsigned delta, int value) {
    Bytes out = varLength(delta);
    out.insert(out.end(), {0xE0, static_cast<std::uint8_t>(value & 0x7F), static_cast<std::uint8_t>(value >> 7)});
    return out;
}

Bytes controlAt(unsigned delta, int controller, int value) {
    Bytes out = varLength(delta);
    out.insert(out.end(), {0xB0, static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)});
    return out;
}

// Order matters, because a delta counts from the event before: deltas 0, 960 and 320 put the last
// event at tick 1280.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace bendtest
