/*
 * Builds the frame window that the tests act on and feeds it messages. SetUp resets the state
 * shared between tests, then makeFrame creates the frame, whose OnCreate adds the bars, and pumps
 * until the queue is empty. Command handlers append a word to the shared log, so a test can see
 * which object a command reached. An InputScript moves on by posting to its own hidden window, so
 * its steps run in pump or in whichever modal loop is dispatching. TearDown destroys the remaining
 * top-level windows and drops the frame pointer.
 */
#include "FrameFixture.h"

#include "platform/afx/CWinApp.h"

namespace lyra::frametest {

BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(kDocCommand, OnDocCommand)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestView, CView)

BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(kViewCommand, OnViewCommand)
ON_COMMAND(kSharedCommand, OnShared)
ON_UPDATE_COMMAND_UI(kViewCommand, OnUpdateViewCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(kFrameCommand, OnFrameCommand)
ON_COMMAND(kSharedCommand, OnShared)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(kAppCommand, OnAppCommand)
END_MESSAGE_MAP()

int TestFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    // Returning -1 from any step here makes the window creation fail, which makeFrame sees as a
    // failed Create.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_wndToolBar.LoadToolBar(kToolbarId))
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1))
        return -1;
    // The bar and the frame must both allow docking before DockControlBar: the frame's
    // EnableDocking creates the dock bars that the toolbar is placed in.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

namespace {

// The text before the line break is the status bar prompt and the text after it is the tooltip, so
// kDocCommand prompts "Runs the document's command" and tips "Document".
constexpr StringResource kStrings[] = {
    {kViewCommand, "Runs the view's command\nView"},
    {kDocCommand, "Runs the document's command\nDocument"},
    {kFrameCommand, "Runs the frame's command\nFrame"},
    {kAppCommand, "Runs the application's command\nApplication"},
    {kSharedCommand, "Shared\nShared"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_HELPMODEMESSAGE, "Click for help"},
    {AFX_IDS_HIDE, "&Hide"},
};
// The 0 is a separator: it takes a button index but no image. kFrameCommand is therefore button 3
// with image 2.
constexpr UINT kCommands[] = {kViewCommand, kDocCommand, 0, kFrameCommand, kAppCommand};
constexpr ToolbarResource kToolbars[] = {{kToolbarId, 16, 15, kCommands}};

void paintButtons(DWORD* pixels, int width, int height) {
    // Four images of distinct colours, each with a dark frame.
    static constexpr DWORD kColours[] = {0xC03030, 0x30A030, 0x3050C0, 0xC0A020};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int image = x / 16;
            const int ix = x % 16;
            const bool edge = ix == 1 || ix == 14 || y == 1 || y == height - 2;
            // The outermost ring is tested first, so it stays grey where it meets the dark frame's
            // lines. At x = 35, y = 5, image is 2 and ix is 3, which gives the fill 0x3050C0.
            pixels[y * width + x] = (ix == 0 || ix == 15 || y == 0 || y == height - 1) ? 0xC0C0C0
                                    : edge                                             ? 0x202020
                                                                                       : kColours[image % 4];
        }
}
constexpr BitmapResource kBitmaps[] = {{kToolbarId, 64, 15, {}, {}, paintButtons}};
const ResourceSet kResources{.strings = kStrings, .toolbars = kToolbars, .bitmaps = kBitmaps};

} // namespace

void registerFrameTestResources() {
    // The static initialiser runs once per process, so calling this from each SetUp registers the
    // resources a single time.
    static const bool registered = [] {
        registerResources(GetModuleHandle(nullptr), Language::English, &kResources);
        return true;
    }();
    (void)registered;
}

// ---- the input script ---------------------------------------------------------------------

namespace {
constexpr UINT kStepMessage = WM_APP + 77;
constexpr const char* kScriptClass = "FrameTestInputScript";
} // namespace

InputScript::InputScript() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &InputScript::proc;
        wc.lpszClassName = kScriptClass;
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    hwnd_ = CreateWindowEx(0, kScriptClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // Messages sent during creation arrive before this pointer is set; proc hands them to
    // DefWindowProc without needing it.
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

InputScript::~InputScript() {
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
    // The index moves on before the call, so done() is already true while the last step runs. The
    // next message is posted only after the step returns, so a step that starts a modal loop must
    // post its command, not send it.
    self->steps_[self->next_++]();
    // The next step comes after what this one queued.
    if (!self->done())
        PostMessage(hwnd, kStepMessage, 0, 0);
    return 0;
}

// ---- the fixture ----------------------------------------------------------------------------

void FrameTest::SetUp() {
    setManualClock(true);
    Desktop::instance().setSize(800, 600);
    registerFrameTestResources();
    log().clear();
    // The flag is static and outlives a test that cleared it.
    TestView::s_viewCommandEnabled = true;
}

void FrameTest::TearDown() {
    ReleaseCapture();
    // The top window is asked for afresh each time, because destroying one window can take the
    // windows it owns with it.
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    pump();
    CWnd::DeleteTempMap();
    // An MFC frame deletes itself when its window is destroyed, so the pointer is cleared and
    // never deleted here.
    frame = nullptr;
}

TestFrame* FrameTest::makeFrame(int left, int top, int width, int height) {
    frame = new TestFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    context.m_pCurrentDoc = &doc;
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
    // The adjusted rectangle can have a negative left and top, so the size is taken as a
    // difference. If 420 by 300 became (-6, -25, 426, 306), the window would be 432 by 331.
    const CRect place(left, top, left + rect.right - rect.left, top + rect.bottom - rect.top);
    if (!frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, place, nullptr, nullptr, 0, &context)) {
        frame = nullptr;
        return nullptr;
    }
    frame->InitialUpdateFrame(&doc, TRUE);
    SetActiveWindow(frame->m_hWnd);
    pump();
    return frame;
}

void FrameTest::pump() {
    MSG msg;
    // The limit ends the loop even if handling messages keeps producing new ones.
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void FrameTest::run(InputScript& script) {
    script.start();
    for (int i = 0; i < 1000 && !script.done(); ++i)
        pump();
    // Delivers whatever is still queued after the last step was taken.
    pump();
}

CRect FrameTest::windowRect(HWND hwnd) const {
    CRect r;
    GetWindowRect(hwnd, &r);
    return r;
}

CRect FrameTest::windowRect(const CWnd& wnd) const { return windowRect(wnd.m_hWnd); }

CRect FrameTest::inFrame(const CWnd& wnd) const {
    CRect r = windowRect(wnd);
    // A null source window means screen coordinates; the count of 2 converts the rectangle as its
    // two corner points.
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

// Suits a horizontal bar, whose gripper is at its left end.
CPoint FrameTest::gripperPoint() const {
    const CRect bar = windowRect(frame->m_wndToolBar);
    return CPoint(bar.left + 4, bar.top + bar.Height() / 2);
}

// Null while the toolbar is docked in the frame or has no dock bar.
CMiniDockFrameWnd* FrameTest::floatingFrame() const {
    CDockBar* dockBar = frame->m_wndToolBar.m_pDockBar;
    if (!dockBar || !dockBar->m_bFloating)
        return nullptr;
    return DYNAMIC_DOWNCAST(CMiniDockFrameWnd, dockBar->GetParent());
}

} // namespace lyra::frametest
