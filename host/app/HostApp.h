#pragma once
// The host application: one song in the stand-in host, its window (menu
// bar, transport bar, track list, song view) and the palettes' windows.
//
// The message loop hands a key message for a palette's page to that page's
// IPropertyPage::TranslateAccelerator first; the host's own shortcut keys
// come after (and reach the host from a page through its site).
//
// Closing the song (New, Open, Exit, the application's end) releases every
// palette in the page protocol's order before the song goes.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "host/SeqHost.h"
#include "host/app/AppWindow.h"
#include "host/app/PluginCatalog.h"
#include "host/songfile/SongFileFormat.h"

namespace lyra::host::app {

class HostMenuBar;
class PaletteWindow;
class SongView;
class TrackList;
class TransportBar;
class HostSink;
class MutingOutput;

// Menu and button commands of the host window.
enum HostCommand : UINT {
    kCmdNew = 100,
    kCmdOpen,
    kCmdSave,
    kCmdSaveAs,
    kCmdImportMidi,
    kCmdExportMidi,
    kCmdExit,
    kCmdUndo = 200,
    kCmdRedo,
    kCmdSelectAll,
    kCmdDelete,
    kCmdPlay = 300,
    kCmdStop,
    kCmdRewind,
    kCmdRecord,
    kCmdFirstPalette = 400, // one a plug-in, in the catalogue's order
    kCmdAbout = 500,
};

class HostApp final : public AppWindow {
public:
    static constexpr const char* kClassName = "LyraHostWindow";

    struct Options {
        bool realTime = false; // the transport on real time (people), else the manual clock (scripts, tests)
        bool sound = false;    // plays through the synthesizer
    };
    explicit HostApp(Options options);
    ~HostApp() override;

    bool create(const RECT& rect);
    SeqHost& host() { return host_; }
    HostMenuBar& menuBar() { return *menuBar_; }
    SongView& songView() { return *view_; }
    TrackList& trackList() { return *tracks_; }
    TransportBar& transportBar() { return *transport_; }

    // ---- the song ---------------------------------------------------------------------
    // Each answers false with a message for the user in error, the song kept.
    bool newSong();
    bool openSong(const std::string& path, std::string* error);
    bool saveSong(const std::string& path, std::string* error);
    const std::string& songPath() const { return path_; }
    // The song was built or replaced outside the window: everything shows it again.
    void songReplaced();

    // ---- palettes ---------------------------------------------------------------------
    const std::vector<PluginEntry>& plugins() const { return plugins_; }
    // Opens (or shows again) the palette's window; a new document gets state
    // (from a song file) when given.
    PaletteWindow* openPalette(const PluginEntry& plugin, std::string* error, const DocumentState* state = nullptr);
    PaletteWindow* findPalette(std::string_view name) const;
    // The palette whose window is in front, or null.
    PaletteWindow* frontPalette() const;
    void closePalette(PaletteWindow& palette);
    void releasePalettes();

    // ---- messages ----------------------------------------------------------------------
    // A key message for a page goes to its TranslateAccelerator: true when it took it.
    bool translatePageKey(MSG& msg);
    // The host's shortcut keys: true when one was used.
    bool translateHostKey(MSG& msg);
    // GetMessage loop until WM_QUIT; answers its exit code.
    int run();
    // Handles every message waiting now, as run() does (tests); false when WM_QUIT was among them.
    bool handlePending();
    // The song position as the transport bar shows it.
    std::string positionText() const;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void layout();
    void onCommand(UINT id);
    void dispatch(MSG& msg);
    void updateMenu(HMENU popup);
    void updateTitle();
    void advise();
    void unadvise();
    bool askFile(bool save, const char* filter, const char* defaultExtension, std::string* path);
    void showError(const std::string& text);
    void deleteSelection();
    void selectAll();

    Options options_;
    SeqHost host_;
    std::unique_ptr<HostMenuBar> menuBar_;
    std::unique_ptr<TransportBar> transport_;
    std::unique_ptr<TrackList> tracks_;
    std::unique_ptr<SongView> view_;
    std::vector<PluginEntry> plugins_;
    std::vector<std::unique_ptr<PaletteWindow>> palettes_;
    HACCEL accelerators_ = nullptr;
    std::string path_;
    ComPtr<HostSink> sink_;
    ComPtr<IUnknown> connection_;
    DWORD notifyCookie_ = 0;
    DWORD positionCookie_ = 0;
    std::shared_ptr<MutingOutput> output_;
};

} // namespace lyra::host::app
