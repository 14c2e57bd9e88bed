// The host window's costs, measured through the real window system on the
// headless desktop: each frame is painted and composed as the screen shows it.
//
// The palettes are found through the registry as the host finds them; the
// benchmark registers the build's libraries into a registry file of its own
// ($LYRA_REGISTRY when set, else one in the temporary folder).

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "host/app/HostApp.h"
#include "host/app/PaletteWindow.h"
#include "host/app/SongView.h"
#include "host/midi/MidiFile.h"
#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

using namespace lyra;
using namespace lyra::host;
using namespace lyra::host::app;

const std::string kDemo = LYRA_SOURCE_DIR "/songs/demo.mid";

void setUp() {
    static const bool done = [] {
        if (!std::getenv("LYRA_REGISTRY"))
            setRegistryFilePath((std::filesystem::temp_directory_path() / "lyra-bench-registry.reg").string());
        setManualClock(true);
        Desktop::instance().setSize(1600, 900);
        CoInitialize(nullptr);
        for (const char* name : {"libStrumline.so", "libSlurline.so", "libNotePalette.so"}) {
            const std::string path = std::string(LYRA_BIN_DIR "/") + name;
            if (void* library = dlopen(path.c_str(), RTLD_NOW))
                if (auto reg = reinterpret_cast<DllRegisterServerFn>(dlsym(library, "DllRegisterServer")))
                    reg();
        }
        return true;
    }();
    (void)done;
}

void settle(HostApp& app) {
    app.handlePending();
    Desktop::instance().compose();
}

void StartUpToFirstFrame(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        HostApp app(HostApp::Options{});
        app.create({0, 0, 960, 900});
        std::string error;
        if (!app.openSong(kDemo, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        settle(app);
        benchmark::DoNotOptimize(Desktop::instance().screen().pixel(400, 300));
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

void OpeningAPaletteWindow(benchmark::State& state, const char* name) {
    setUp();
    HostApp app(HostApp::Options{});
    app.create({0, 0, 960, 900});
    std::string error;
    app.openSong(kDemo, &error);
    settle(app);
    const PluginEntry* plugin = findPlugin(app.plugins(), name);
    if (!plugin) {
        state.SkipWithError("the palette is not registered");
        return;
    }
    for (auto _ : state) {
        if (!app.openPalette(*plugin, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        settle(app);
        state.PauseTiming();
        app.releasePalettes();
        settle(app);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(OpeningAPaletteWindow, Strumline, "strumline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpeningAPaletteWindow, Slurline, "slurline")->Unit(benchmark::kMillisecond);

// A track of 100,000 notes: sixteenths over 25,000 quarters, keys walking a
// two-octave range, so every zoom level has notes under every column.
void fillTrack(SeqHost& host) {
    const DWORD track = host.addTrack({SEQKIND_MIDI, u"Dense", 0, 0});
    const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 25000 * 480, u""});
    for (int i = 0; i < 100000; ++i)
        host.addEvent(track, block, EventDesc::note(INT64{i} * 120, static_cast<BYTE>(48 + (i * 7) % 24), 90, 110));
    host.clearHistory();
}

void PianoRollRepaint(benchmark::State& state) {
    setUp();
    HostApp app(HostApp::Options{});
    app.create({0, 0, 960, 900});
    fillTrack(app.host());
    app.songReplaced();
    SongView& view = app.songView();
    if (state.range(0) == 0)
        view.zoomToFit();
    settle(app);
    for (auto _ : state) {
        InvalidateRect(view.hwnd(), nullptr, FALSE);
        settle(app);
    }
    state.SetLabel(std::to_string(view.pixelsPerQuarter()) + " pixels a quarter");
}
BENCHMARK(PianoRollRepaint)->Arg(SongView::kDefaultPixelsPerQuarter)->Arg(0)->Unit(benchmark::kMicrosecond);

// Key 8 in the chord palette enters a chord; the song view shows it.
void KeyInAPaletteToTheSongViewRepainted(benchmark::State& state) {
    setUp();
    HostApp app(HostApp::Options{});
    app.create({0, 0, 960, 900});
    std::string error;
    app.openSong(kDemo, &error);
    const PluginEntry* plugin = findPlugin(app.plugins(), "strumline");
    PaletteWindow* palette = plugin ? app.openPalette(*plugin, &error) : nullptr;
    if (!palette) {
        state.SkipWithError("the chord palette cannot be opened");
        return;
    }
    settle(app);
    const std::size_t before = app.host().song().eventCount();
    for (auto _ : state) {
        injectKeyPress('8');
        settle(app);
        state.PauseTiming();
        app.host().undo();
        settle(app);
        state.ResumeTiming();
    }
    // The key did something: the chord went in (and the undo took it out).
    app.host().redo();
    if (app.host().song().eventCount() == before)
        state.SkipWithError("key 8 entered nothing");
}
BENCHMARK(KeyInAPaletteToTheSongViewRepainted)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
