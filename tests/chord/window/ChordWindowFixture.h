#pragma once
// The chord view in a plain frame, as a user meets it: a connected chord
// document over the stand-in host with a guitar track and one block that
// the frame offers as its selection, the plug-in's resources in the
// language of the test, the default keys translated by the frame, and the
// application profile in a scratch registry. Input is injected and pumped
// through the real queues; results are read from the controls, the screen
// and the host's song.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chord/StrumlineIds.h"
#include "chord/doc/CStrumlineDoc.h"
#include "chord/palette/NotePaletteValues.h"
#include "chord/resources/ChordWindowResources.h"
#include "chord/resources/StrumlineResources.h"
#include "chord/view/ChordRecorder.h"
#include "chord/window/CVgtVw.h"
#include "chord/window/ChordViewFrame.h"
#include "core/doc/DocHostFixture.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"
#include "support/ScratchDir.h"

namespace strumline::test {

// The frame's side of the view: the selection, a palette holding values,
// the recorder, and what the view told it.
class TestChordFrame : public CFrameWnd, public ChordViewFrame {
public:
    class Palette : public NotePalettePort {
    public:
        void ReadValues(NOTEPALETTE* out) override { *out = values; }
        void WriteValues(const NOTEPALETTE& in) override { values = in; }
        void SelectDynamic(BYTE dynamic) override { values.dynamic = dynamic; }
        NOTEPALETTE values = kDefaultNotePalette;
    };

    DWORD SelectedTrack() const override { return track; }
    DWORD SelectedBlock() const override { return block; }
    NotePalettePort& NotePalette() override { return palette; }
    BOOL IsRecording() override { return recorder ? recorder->IsActive() : FALSE; }
    void UpdateTrackAndBlockLists(const SEQNOTIFY& notify) override { listUpdates.push_back(notify); }
    void ChordViewStarted() override { ++started; }

    DWORD track = 0;
    DWORD block = 0;
    Palette palette;
    ChordRecorder* recorder = nullptr;
    std::vector<SEQNOTIFY> listUpdates;
    int started = 0;
};

class ChordWindowTest : public lyra::doctest::ConnectedDoc<CStrumlineDoc> {
protected:
    static constexpr BYTE kRootC = 0, kRootD = 2, kRootE = 4, kRootG = 7, kRootB = 11;
    static constexpr BYTE kTypeMaj = 0, kTypeMinor = 8, kTypeSeventh = 19;

    void SetUp() override {
        ConnectedDoc::SetUp();
        lyra::setManualClock(true);
        lyra::Desktop::instance().setSize(800, 600);
        lyra::setUserLanguageOverride(&language);
        lyra::setRegistryFilePath((scratch.path() / "profile.reg").string());
        app.SetRegistryKey("MERIDIAN\\LYRA");
        lyra::registerResources(kModule, language, StrumlineResources(language));
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(kModule);

        lyra::host::TrackProps guitar;
        guitar.name = u"Guitar";
        track = host.addTrack(guitar);
        lyra::host::BlockProps span;
        span.start = 0;
        span.end = 480 * 64;
        block = host.addBlock(track, span);
        ASSERT_NE(block, 0u);
        host.clearHistory();
    }

    void TearDown() override {
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        pump();
        ReleaseCapture();
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(previousResources);
        lyra::unregisterResources(kModule);
        lyra::setRegistryFilePath("");
        lyra::setUserLanguageOverride(nullptr);
        ConnectedDoc::TearDown();
    }

    // The frame with the chord view, active, keys translated by the frame.
    void OpenView() {
        frame = new TestChordFrame;
        frame->track = track;
        frame->block = block;
        frame->recorder = &recorder;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CVgtVw);
        context.m_pCurrentDoc = doc.get();
        RECT rect{0, 0, kChordViewSize.cx, kChordViewSize.cy};
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        ASSERT_TRUE(frame->Create(nullptr, "Strumline", WS_OVERLAPPEDWINDOW,
                                  CRect(20, 20, 20 + rect.right - rect.left, 20 + rect.bottom - rect.top), nullptr,
                                  nullptr, 0, &context));
        frame->m_hAccelTable = LoadAccelerators(kModule, MAKEINTRESOURCE(IDR_ACCEL_DEFAULT_KEYS));
        frame->InitialUpdateFrame(doc.get(), TRUE);
        pump();
        SetActiveWindow(frame->m_hWnd);
        pump();
        view = dynamic_cast<CVgtVw*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
    }

    static void pump() {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        lyra::Desktop::instance().compose();
    }

    HWND Control(UINT id) const { return GetDlgItem(view->m_hWnd, static_cast<int>(id)); }
    bool Checked(UINT id) const { return SendMessage(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // The control's client point on the screen.
    POINT ScreenPoint(UINT id, int x, int y) const {
        POINT p{x, y};
        ClientToScreen(Control(id), &p);
        return p;
    }
    POINT Centre(UINT id) const {
        RECT r{};
        GetClientRect(Control(id), &r);
        return ScreenPoint(id, r.right / 2, r.bottom / 2);
    }
    void Click(UINT id) {
        lyra::advanceClock(1000); // never a double click
        lyra::injectClick(Centre(id));
        pump();
    }
    void ClickAt(UINT id, int x, int y) {
        lyra::advanceClock(1000);
        lyra::injectClick(ScreenPoint(id, x, y));
        pump();
    }
    void Key(UINT vk, std::initializer_list<UINT> modifiers = {}) {
        lyra::injectKeyPress(vk, modifiers);
        pump();
    }
    DWORD ScreenPixel(UINT id, int x, int y) const {
        const POINT p = ScreenPoint(id, x, y);
        return lyra::Desktop::instance().screen().pixel(p.x, p.y);
    }

    inline static const HMODULE kModule = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x5A70));
    lyra::Language language = lyra::Language::English;
    lyra::test::ScratchDir scratch{"chord-window"};
    CWinApp app{"Strumline"};
    HINSTANCE previousResources = nullptr;
    DWORD track = 0;
    DWORD block = 0;
    ChordRecorder recorder{*doc.get()};
    TestChordFrame* frame = nullptr;
    CVgtVw* view = nullptr;
};

} // namespace strumline::test
