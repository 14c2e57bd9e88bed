#pragma once
// The host application on the headless desktop with a small song of its
// own, driven by injected input through the real queues.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/app/HostApp.h"
#include "host/app/HostMenuBar.h"
#include "host/app/SongView.h"
#include "host/app/TrackList.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace lyra::host::app::test {

class HostAppTest : public testing::Test {
protected:
    void SetUp() override {
        setManualClock(true);
        Desktop::instance().setSize(1600, 900);
        app = std::make_unique<HostApp>(HostApp::Options{});
        ASSERT_TRUE(app->create({0, 0, 960, 800}));
        buildSong();
        app->songReplaced();
        pump();
    }
    void TearDown() override {
        app.reset();
        MSG m;
        for (int i = 0; i < 1000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i)
            DispatchMessage(&m);
    }

    // Melody track (index 1, channel 3) with one block of four quarter notes
    // 60, 62, 64, 65 at beats 0..3, and a bass track (index 2) with one note.
    void buildSong() {
        SeqHost& h = app->host();
        melody = h.addTrack({SEQKIND_MIDI, u"Melody", 2, 0});
        const DWORD block = h.addBlock(melody, {SEQKIND_MIDI, 0, 1920 * 2, u""});
        for (int i = 0; i < 4; ++i)
            h.addEvent(melody, block, EventDesc::note(i * 480, static_cast<BYTE>(60 + (i == 3 ? 5 : 2 * i)), 90, 400));
        bass = h.addTrack({SEQKIND_MIDI, u"Bass", 1, 0});
        const DWORD bassBlock = h.addBlock(bass, {SEQKIND_MIDI, 0, 1920, u""});
        h.addEvent(bass, bassBlock, EventDesc::note(0, 36, 90, 1800));
        h.clearHistory();
    }

    void pump() {
        for (int i = 0; i < 50; ++i) {
            app->handlePending();
            Desktop::instance().compose();
            MSG m;
            if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE))
                break;
        }
    }

    POINT screenOf(HWND hwnd, POINT client) {
        ClientToScreen(hwnd, &client);
        return client;
    }
    static POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // The screen point at the middle of a note of the shown track.
    POINT noteOnScreen(std::size_t index) {
        const auto notes = app->songView().notesInTimeOrder();
        EXPECT_LT(index, notes.size());
        return screenOf(app->songView().hwnd(), centre(app->songView().noteRect(notes.at(index))));
    }

    // The indexes (in time order) of the shown track's selected notes.
    std::vector<std::size_t> selectedNotes() {
        std::vector<std::size_t> out;
        const auto notes = app->songView().notesInTimeOrder();
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const auto* e = app->host().song().event(notes[i].key);
            if (e && e->second.selected)
                out.push_back(i);
        }
        return out;
    }

    void click(POINT p, bool shift = false) {
        if (shift)
            injectKey(VK_SHIFT, true);
        injectClick(p);
        if (shift)
            injectKey(VK_SHIFT, false);
        pump();
    }

    // Where a note of the shown track would be: an empty place when there is none.
    POINT placeOnScreen(INT64 tick, BYTE key) {
        return screenOf(app->songView().hwnd(), centre(app->songView().noteRect({{}, tick, 400, key})));
    }

    // The screen's pixel as 0x00RRGGBB.
    static DWORD screenPixel(POINT p) { return Desktop::instance().screen().pixel(p.x, p.y); }

    std::unique_ptr<HostApp> app;
    DWORD melody = 0, bass = 0;
};

} // namespace lyra::host::app::test
