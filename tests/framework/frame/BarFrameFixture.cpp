/*
 * Gives the frame tests a real frame window with a docked toolbar, resources built in memory, and
 * scripts of input steps. SetUp registers the resources, which makeFrame needs to load its
 * toolbar. A script advances by messages posted to a window of its own, so its steps also run
 * inside a nested message loop, such as one that tracks a drag. run starts a script and pumps
 * until it is done, and TearDown destroys the windows that are left.
 */
#include "BarFrameFixture.h"

#include "platform/afx/AfxRes.h"
#include "platform/win32/resource/Resources.h"

namespace lyra::tbtest {

IMPLEMENT_DYNCREATE(TestView, CView)

BEGIN_MESSAGE_MAP(TestFrame, CTbBarFrm)
ON_WM_CREATE()
END_MESSAGE_MAP()

int TestFrame::OnCreate(LPCREATESTRUCT cs) {
    // The base class comes first, and -1 makes the creation of the window fail.
    if (CTbBarFrm::OnCreate(cs) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | m_options.extraBarStyle) ||
        !m_wndToolBar.LoadToolBar(kToolbarId))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // The bar and the frame both have to allow docking before DockControlBar can place the bar.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

namespace {

constexpr StringResource kStrings[] = {
    {kFirstCommand, "Enters the chord\nChord\nmore"},
    {kSecondCommand, "Only a prompt"},
    {kThirdCommand, "Resets\nReset\netc."},
    {kLaterCommand, "Added later\nLater"},
    {kComboId, "Chooses the tuning"},
    {AFX_IDS_HIDE, "&Hide"},
};
// The 0 is a separator and has no image, so the three commands need a bitmap of 3 x 16 = 48
// pixels.
constexpr UINT kCommands[] = {kFirstCommand, 0, kSecondCommand, kThirdCommand};
constexpr ToolbarResource kToolbars[] = {{kToolbarId, 16, 15, kCommands}};

void paintButtons(DWORD* pixels, int width, int height) {
    static constexpr DWORD kColours[] = {0xC03030, 0x30A030, 0x3050C0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = kColours[(x / 16) % 3];
}
constexpr BitmapResource kBitmaps[] = {{kToolbarId, 48, 15, {}, {}, paintButtons}};
const ResourceSet kResources{.strings = kStrings, .toolbars = kToolbars, .bitmaps = kBitmaps};

constexpr UINT kStepMessage = WM_APP + 78;
constexpr const char* kScriptClass = "TbFrameInputScript";

} // namespace

InputScript::InputScript() {
    // A window class can be registered once per process, but scripts are created many times.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &InputScript::proc;
        wc.lpszClassName = kScriptClass;
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    hwnd_ = CreateWindowEx(0, kScriptClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The static window procedure finds its script through this pointer, so the object must not
    // move.
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

InputScript::~InputScript() {
    // TearDown destroys top-level windows, this popup included, so the window may already be gone.
    if (IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

void InputScript::start() { PostMessage(hwnd_, kStepMessage, 0, 0); }

LRESULT InputScript::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kStepMessage)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto* self = reinterpret_cast<InputScript*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self || self->done())
        return 0;
    // The next step is posted after this one returns, so messages the step posts are queued ahead
    // of it.
    self->steps_[self->next_++]();
    if (!self->done())
        PostMessage(hwnd, kStepMessage, 0, 0);
    return 0;
}

void BarFrameTest::SetUp() {
    setManualClock(true);
    Desktop::instance().setSize(800, 600);
    static const bool registered = [] {
        registerResources(GetModuleHandle(nullptr), Language::English, &kResources);
        return true;
    }();
    (void)registered;
}

void BarFrameTest::TearDown() {
    ReleaseCapture();
    // The top window is asked for anew each time because destroying one also destroys the windows
    // it owns.
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    pump();
    CWnd::DeleteTempMap();
    // An MFC frame deletes itself with its window, so just the pointer is cleared.
    frame = nullptr;
}

TestFrame* BarFrameTest::makeFrame(FrameOptions options) {
    frame = new TestFrame(options);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    context.m_pCurrentDoc = &doc;
    if (!frame->Create(nullptr, "Page", WS_OVERLAPPEDWINDOW, CRect(100, 80, 560, 420), nullptr, nullptr, 0, &context)) {
        frame = nullptr;
        return nullptr;
    }
    frame->InitialUpdateFrame(&doc, TRUE);
    SetActiveWindow(frame->m_hWnd);
    pump();
    // Drops the events of the set-up, so a test sees those it causes itself.
    frame->m_wndToolBar.events.clear();
    return frame;
}

void BarFrameTest::pump() {
    MSG msg;
    // The limit ends the loop even if handlers keep posting messages.
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void BarFrameTest::run(InputScript& script) {
    script.start();
    for (int i = 0; i < 1000 && !script.done(); ++i)
        pump();
    // Handles what the last step left in the queue.
    pump();
}

CRect BarFrameTest::windowRect(HWND hwnd) {
    CRect r;
    GetWindowRect(hwnd, &r);
    return r;
}

CPoint BarFrameTest::gripperPoint() const {
    const CRect bar = windowRect(frame->m_wndToolBar.m_hWnd);
    // Four pixels in from the left edge, halfway down: a bar at (100, 100) and 30 high gives (104,
    // 115).
    return CPoint(bar.left + 4, bar.top + bar.Height() / 2);
}

CTbMiniDockFrameWnd* BarFrameTest::floatingFrame() const {
    CDockBar* dockBar = frame->m_wndToolBar.m_pDockBar;
    if (!dockBar || !dockBar->m_bFloating)
        return nullptr;
    // A floating bar sits in a dock bar whose parent is the mini frame.
    return DYNAMIC_DOWNCAST(CTbMiniDockFrameWnd, dockBar->GetParent());
}

} // namespace lyra::tbtest
