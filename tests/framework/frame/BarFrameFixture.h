#pragma once
// A page-like frame for the bar tests: a CTbBarFrm with a view and one
// CTbToolBar docked at the top that logs its float and dock notifications,
// resources for it, a pump, and a script of injected input whose steps run
// inside whatever loop takes the messages (a docking drag's).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/frame/CTbBarFrm.h"
#include "framework/frame/CTbMiniDockFrameWnd.h"
#include "framework/frame/CTbToolBar.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace lyra::tbtest {

constexpr UINT kFirstCommand = 32801;
constexpr UINT kSecondCommand = 32802;
constexpr UINT kThirdCommand = 32803;
constexpr UINT kLaterCommand = 32804;
constexpr UINT kComboId = 32810;
constexpr UINT kToolbarId = 310;

class LoggingBar : public CTbToolBar {
public:
    explicit LoggingBar(BOOL caption) : CTbToolBar(caption) {}
    void OnBarFloat() override { events.push_back("float"); }
    void OnBarDock() override { events.push_back("dock"); }
    std::vector<std::string> events;
};

class TestDoc : public CDocument {
public:
    TestDoc() { m_bAutoDelete = FALSE; }
};

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)

protected:
    void OnDraw(CDC*) override {}
};

struct FrameOptions {
    BOOL caption = TRUE;
    DWORD extraBarStyle = 0; // CBRS_SIZE_DYNAMIC ...
};

class TestFrame : public CTbBarFrm {
public:
    explicit TestFrame(FrameOptions options) : m_wndToolBar(options.caption), m_options(options) {}
    LoggingBar m_wndToolBar;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    FrameOptions m_options;
};

class InputScript {
public:
    InputScript();
    ~InputScript();
    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void start();
    bool done() const { return next_ >= steps_.size(); }

private:
    static LRESULT proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

class BarFrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestFrame* makeFrame(FrameOptions options = {});
    void pump();
    void run(InputScript& script);
    static CRect windowRect(HWND hwnd);
    CPoint gripperPoint() const;
    // The floating frame the toolbar is in, null when docked.
    CTbMiniDockFrameWnd* floatingFrame() const;

    TestFrame* frame = nullptr;
    TestDoc doc;
};

} // namespace lyra::tbtest
