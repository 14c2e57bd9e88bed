#pragma once
// The curve view as the user meets it: a frame of its own holding CPbVw,
// the plug-in's document connected to a host song, a curve library written
// for the test, and the plug-in's resources and profile. Input goes through
// the real queues; message boxes are answered by Enter while their loop
// runs, and what they said is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "bend/SlurlineIds.h"
#include "bend/doc/CStrumlineDoc.h"
#include "bend/support/SmfBytes.h"
#include "bend/window/CPbVw.h"
#include "host/SeqHost.h"
#include "platform/win32/Windows.h"
#include "platform/win32/resource/Resources.h"

class CFrameWnd;

namespace bendtest {

struct ShownMessage {
    std::string caption;
    std::string text;
    bool exclamation = false; // the yellow warning sign was drawn
};

// The plug-in module of the test process: a module state naming a library
// file in a scratch folder of its own (so "Pb" beside it is the test's),
// its application object and its resources.
std::filesystem::path ModuleFolder();
AFX_MODULE_STATE* PluginState();

class PbViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The library: Pb\category\file with the track bytes (division 480).
    void writeCurve(const std::string& category, const std::string& file, const Bytes& track);
    // A selected note (and the block it is in, made once).
    DWORD addNote(INT64 time, int key, DWORD duration, bool selected = false);
    DWORD addBend(INT64 time, int value);

    // Opens the frame with the view (600 × 400 client) and shows it.
    slurline::CPbVw* open();
    // Destroys the frame, as closing the page does.
    void close();
    void pump();

    HWND item(int id) const;
    POINT centreOf(int id) const;
    // A point of the curve area's client, on the screen.
    POINT areaPoint(int x, int y) const;
    void click(int id);
    std::string textOf(int id) const;
    // The composed screen pixel at a point of the curve area.
    COLORREF areaPixel(int x, int y);
    // The curve area's 300 × 200 pixels, row by row.
    std::vector<COLORREF> areaPixels();
    // Columns of row y whose pixel is colour.
    std::vector<int> columnsOf(int y, COLORREF colour);
    // The frame's window as it is on the screen, as a PNG file.
    bool saveScreenshot(const std::string& path);

    // What the host's block holds now: kind, time, data 1, data 2 (bends as
    // their value in data 1).
    struct Ev {
        DWORD kind;
        INT64 time;
        int data1;
        int data2;
        friend bool operator==(const Ev&, const Ev&) = default;
        friend void PrintTo(const Ev& e, std::ostream* os) {
            *os << "{kind " << e.kind << ", " << e.time << ", " << e.data1 << ", " << e.data2 << "}";
        }
    };
    std::vector<Ev> song() const;

    // The message boxes shown so far.
    static std::vector<ShownMessage>& messages();

    lyra::host::SeqHost host{960};
    DWORD track = 0;
    DWORD block = 0;
    slurline::CStrumlineDoc* doc = nullptr;
    ISeqPlugin* plugin = nullptr;
    CFrameWnd* frame = nullptr;
    slurline::CPbVw* view = nullptr;
    lyra::test::ScratchDir registry{"pb-view-registry"};
    HHOOK boxHook = nullptr;
};

// Bytes of a track: (delta, status, data 1, data 2) events.
Bytes bendAt(unsigned delta, int value);
Bytes controlAt(unsigned delta, int controller, int value);
Bytes varLength(unsigned value);
Bytes join(std::initializer_list<Bytes> parts);

} // namespace bendtest
