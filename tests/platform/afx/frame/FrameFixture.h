#pragma once
// What the frame and docking tests share: resources (command strings, a
// toolbar with its bitmap), a document, a view and a frame with a toolbar
// docked at the top and a status bar, a pump, and a script of injected input
// that runs while a modal loop (a docking drag, the help mode) waits for it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/AfxPriv.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/bars/CDockContext.h"
#include "platform/afx/bars/CMiniDockFrameWnd.h"
#include "platform/afx/bars/CStatusBar.h"
#include "platform/afx/bars/CToolBar.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace lyra::frametest {

// Commands: one handled by each of view, document, frame and application,
// and one that both the view and the frame handle.
constexpr UINT kViewCommand = 101;
constexpr UINT kDocCommand = 102;
constexpr UINT kFrameCommand = 103;
constexpr UINT kAppCommand = 104;
constexpr UINT kSharedCommand = 105;
constexpr UINT kToolbarId = 300;

inline std::vector<std::string>& log() {
    static std::vector<std::string> lines;
    return lines;
}

class TestDoc : public CDocument {
public:
    TestDoc() { m_bAutoDelete = FALSE; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnDocCommand() { log().push_back("doc"); }
};

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)

public:
    int initialUpdates = 0;
    void OnInitialUpdate() override {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }

    // Whether the update handler of kViewCommand enables it.
    static inline bool s_viewCommandEnabled = true;

protected:
    DECLARE_MESSAGE_MAP()
    void OnViewCommand() { log().push_back("view"); }
    void OnShared() { log().push_back("view shared"); }
    void OnUpdateViewCommand(CCmdUI* ui) { ui->Enable(s_viewCommandEnabled); }
};

// A frame with a flat toolbar (gripper, tooltips) docked at the top, a
// status bar, and docking on every side.
class TestFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    std::vector<DWORD_PTR> helpAsked;

    void WinHelp(DWORD_PTR dwData, UINT) override { helpAsked.push_back(dwData); }

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnFrameCommand() { log().push_back("frame"); }
    void OnShared() { log().push_back("frame shared"); }
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("FrameTests") {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnAppCommand() { log().push_back("app"); }
};

void registerFrameTestResources();

// Injected input, one step each time the script's hidden window gets its
// message: so a step runs inside whatever loop takes the messages at that
// moment, as a user's next move would.
class InputScript {
public:
    InputScript();
    ~InputScript();
    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Posts the first step; the pump or a modal loop runs the rest.
    void start();
    bool done() const { return next_ >= steps_.size(); }

private:
    static LRESULT proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

class FrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the frame at (left, top) with the given client size.
    TestFrame* makeFrame(int left = 100, int top = 80, int width = 420, int height = 300);
    void pump();
    // Runs the script to its end, pumping as a message loop would.
    void run(InputScript& script);

    CRect windowRect(const CWnd& wnd) const;
    CRect windowRect(HWND hwnd) const;
    // A rectangle in the frame's client coordinates.
    CRect inFrame(const CWnd& wnd) const;
    // A point on the toolbar's gripper, screen coordinates.
    CPoint gripperPoint() const;
    CMiniDockFrameWnd* floatingFrame() const;

    TestFrame* frame = nullptr;
    TestDoc doc;
};

} // namespace lyra::frametest
