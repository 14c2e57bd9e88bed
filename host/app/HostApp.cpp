/*
 * Runs the sequencer's main window with its menus, panes, palettes, song file and message loop.
 * create() builds the panes around one host object and connects a HostSink, which turns the host's
 * notifications into posted messages; onMessage then refreshes the panes on the window's own
 * thread. Commands meet in onCommand, while dispatch() decides who sees a key first: an open menu,
 * a palette page or the accelerators. Palettes are released before the song is replaced and before
 * the window goes away.
 */
#include "host/app/HostApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "host/app/HostMenuBar.h"
#include "host/app/PaletteWindow.h"
#include "host/app/SongView.h"
#include "host/app/TrackList.h"
#include "host/app/TransportBar.h"
#include "host/midi/MidiFile.h"
#include "host/player/HostPlayer.h"
#include "host/player/SynthOutput.h"
#include "host/songfile/SongFile.h"
#include "host/transport/Transport.h"
#include "platform/com/Activation.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/OleString.h"
#include "platform/win32/CommDlg.h"
#include "platform/win32/resource/Resources.h"

namespace lyra::host::app {

namespace {

constexpr UINT kSongChanged = WM_APP + 1;     // the host notified a change
constexpr UINT kPositionChanged = WM_APP + 2; // lParam: ticks
constexpr int kTrackListWidth = 200;

// The host window's texts in the user's language.
struct Texts {
    // Both language tables fill this struct by position, so a new member needs its text at the
    // same place in each. The arrays follow the order of the command ids or buttons they label.
    const char* file;
    const char* items[7];
    const char* edit;
    const char* undo;
    const char* redo;
    const char* selectAll;
    const char* del;
    const char* transport;
    const char* transportItems[4];
    const char* palettes;
    const char* noPalettes;
    const char* help;
    const char* about;
    const char* aboutText;
    const char* buttons[4];
    const char* deleteStep;
};

constexpr Texts kEnglish{
    "&File",
    {"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "&Import MIDI...", "&Export MIDI...", "E&xit"},
    "&Edit",
    "&Undo",
    "&Redo",
    "Select &All\tCtrl+A",
    "&Delete\tDel",
    "&Transport",
    {"&Play\tSpace", "&Stop", "&Rewind\tHome", "Re&cord"},
    "&Palettes",
    "(no palette registered)",
    "&Help",
    "&About LYRA...",
    "LYRA, the sequencer host of the Strumline and Slurline palettes.",
    {"Play", "Stop", "Rewind", "Record"},
    "Delete",
};

constexpr Texts kJapanese{
    "ファイル(&F)",
    {"新規作成(&N)\tCtrl+N", "開く(&O)...\tCtrl+O", "上書き保存(&S)\tCtrl+S", "名前を付けて保存(&A)...",
     "MIDI の読み込み(&I)...", "MIDI の書き出し(&E)...", "終了(&X)"},
    "編集(&E)",
    "元に戻す(&U)",
    "やり直し(&R)",
    "すべて選択(&A)\tCtrl+A",
    "削除(&D)\tDel",
    "トランスポート(&T)",
    {"再生(&P)\tSpace", "停止(&S)", "先頭へ(&R)\tHome", "録音(&C)"},
    "パレット(&P)",
    "(登録されたパレットはありません)",
    "ヘルプ(&H)",
    "LYRA について(&A)...",
    "LYRA — Strumline と Slurline のパレットを使うシーケンサーです。",
    {"再生", "停止", "先頭へ", "録音"},
    "イベント削除",
};

// Looked up anew at each call; the references stay valid because both tables are static constants.
const Texts& texts() { return userLanguage() == Language::Japanese ? kJapanese : kEnglish; }

// The key names after the tab in the menu texts are only display, so a shortcut has to be changed
// there as well. Delete, Space and Home carry no modifier, which is why dispatch() withholds this
// table from other top-level windows.
constexpr ACCEL kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', kCmdNew},  {FVIRTKEY | FCONTROL, 'O', kCmdOpen},
    {FVIRTKEY | FCONTROL, 'S', kCmdSave}, {FVIRTKEY | FCONTROL, 'Z', kCmdUndo},
    {FVIRTKEY | FCONTROL, 'Y', kCmdRedo}, {FVIRTKEY | FCONTROL, 'A', kCmdSelectAll},
    {FVIRTKEY, VK_DELETE, kCmdDelete},    {FVIRTKEY, VK_SPACE, kCmdPlay},
    {FVIRTKEY, VK_HOME, kCmdRewind},
};

// Whether every stored palette state goes back into a new document of its
// class, tried on a host of its own so that the open song and its palettes
// stay as they are when one does not; *error then says which.
bool storedStatesRestore(SeqHost& probe, const std::vector<DocumentState>& states,
                         const std::vector<PluginEntry>& plugins, const std::string& path, std::string* error) {
    // Stops at the first state that fails. Each document lives for one round only, so one
    // palette's trial does not meet the next one's.
    for (const DocumentState& state : states) {
        const auto plugin =
            std::find_if(plugins.begin(), plugins.end(), [&](const PluginEntry& p) { return p.clsid == state.clsid; });
        std::string why;
        if (plugin == plugins.end()) {
            why = path + ": it holds the state of a palette that is not registered";
        } else {
            ComPtr<ISeqPlugin> document;
            ComPtr<IPersistStream> persist;
            HRESULT hr =
                CoCreateInstance(state.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISeqPlugin, document.putVoid());
            // hr carries the first failure through the steps that follow, while connected
            // remembers on its own whether a disconnect is due. A document whose state fails to
            // load is therefore still disconnected from the probe.
            const bool connected = SUCCEEDED(hr) && SUCCEEDED(hr = probe.connect(document.get()));
            if (SUCCEEDED(hr))
                hr = document->QueryInterface(IID_IPersistStream, persist.putVoid());
            if (SUCCEEDED(hr))
                hr = loadDocumentState(state, persist.get());
            if (connected)
                probe.disconnect(document.get());
            if (SUCCEEDED(hr))
                continue;
            char code[16];
            std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
            why = path + ": the stored state of " + plugin->name + " cannot be restored (" + code + ")";
        }
        if (error)
            *error = why;
        return false;
    }
    return true;
}

} // namespace

// The host's own sinks on a connection of its own: a change or a position
// becomes a message to the host window (the position may come from the
// transport thread). Changes are coalesced: one message until it is taken.
class HostSink final : public ComObject<MultiThreadedCount, ISeqNotifySink, ISeqPositionSink> {
public:
    explicit HostSink(HWND target) : target_(target) {}
    STDMETHOD(OnNotify)(const SEQNOTIFY*) override {
        // exchange returns the former value, so only the first change of a burst posts: five
        // notifications before the window takes the message make one message.
        if (!pending_.exchange(true))
            PostMessage(target_, kSongChanged, 0, 0);
        return S_OK;
    }
    STDMETHOD(OnPosition)(LONG ticks, LONG) override {
        PostMessage(target_, kPositionChanged, 0, ticks);
        return S_OK;
    }
    // The window calls this before it reads the song. A change that comes in during the refresh
    // then posts a new message and is not lost.
    void taken() { pending_ = false; }

private:
    HWND target_;
    std::atomic<bool> pending_{false};
};

// The synthesizer behind the track list's mute boxes: notes on a muted
// track's channel are not sounded.
class MutingOutput final : public PlayerOutput {
public:
    explicit MutingOutput(std::shared_ptr<PlayerOutput> inner) : inner_(std::move(inner)) {}
    void send(const MidiMessage& m) override {
        // Only note-ons are held back. Note-offs and all other messages pass, so a note already
        // sounding when its track is muted still ends, and controllers stay up to date for the
        // time after unmuting.
        if (m.isNoteOn() && (muted_.load() >> m.channel()) & 1)
            return;
        inner_->send(m);
    }
    // Bit n stands for channel n: 0x201 mutes channels 0 and 9. The mask is replaced as a whole
    // and is atomic, so send() can read it on another thread without a lock.
    void setMuted(unsigned channels) { muted_ = channels; }

private:
    std::shared_ptr<PlayerOutput> inner_;
    std::atomic<unsigned> muted_{0};
};

HostApp::HostApp(Options options) : options_(options) {
    registerClass(kClassName, 0, COLOR_BTNFACE);
    if (options_.realTime)
        host_.transport().useRealTime();
    if (options_.sound) {
        std::string error;
        // A synthesizer that cannot be created is no error for the host: output_ stays null, the
        // text is dropped and the program runs without this output. Code that uses output_ has to
        // test it.
        if (auto synth = SynthOutput::create({}, &error)) {
            output_ = std::make_shared<MutingOutput>(std::move(synth));
            host_.playerObject().addOutput(output_);
        }
    }
}

HostApp::~HostApp() {
    // Palettes and sinks go first, while the window and the host they refer to still exist.
    releasePalettes();
    unadvise();
    // Destroyed here and not left to the base destructor, which detaches the object first: this
    // way WM_DESTROY still reaches onMessage. After a normal close hwnd() is already null and
    // nothing happens.
    if (hwnd())
        DestroyWindow(hwnd());
    if (accelerators_)
        DestroyAcceleratorTable(accelerators_);
    if (output_)
        host_.playerObject().removeOutput(output_.get());
}

bool HostApp::create(const RECT& rect) {
    plugins_ = findPlugins();
    const Texts& t = texts();
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // The ids from kCmdNew on must be consecutive and in the order of the texts: entry 4 is the
    // import and entry 6 the exit, each with a separator before it. The transport menu below
    // relies on the same rule from kCmdPlay on.
    for (int i = 0; i < 7; ++i) {
        if (i == 4 || i == 6)
            AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING, kCmdNew + static_cast<UINT>(i), t.items[i]);
    }
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, kCmdUndo, t.undo);
    AppendMenu(edit, MF_STRING, kCmdRedo, t.redo);
    AppendMenu(edit, MF_SEPARATOR, 0, nullptr);
    AppendMenu(edit, MF_STRING, kCmdSelectAll, t.selectAll);
    AppendMenu(edit, MF_STRING, kCmdDelete, t.del);
    HMENU transport = CreatePopupMenu();
    for (int i = 0; i < 4; ++i)
        AppendMenu(transport, MF_STRING, kCmdPlay + static_cast<UINT>(i), t.transportItems[i]);
    HMENU palettes = CreatePopupMenu();
    for (std::size_t i = 0; i < plugins_.size(); ++i)
        AppendMenu(palettes, MF_STRING, kCmdFirstPalette + i, plugins_[i].name.c_str());
    // The placeholder borrows the first palette's id. With no plugins the range test in onCommand
    // is empty, so the id could open nothing even if it arrived.
    if (plugins_.empty())
        AppendMenu(palettes, MF_STRING | MF_GRAYED, kCmdFirstPalette, t.noPalettes);
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, kCmdAbout, t.about);
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), t.file);
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), t.edit);
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(transport), t.transport);
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(palettes), t.palettes);
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), t.help);
    accelerators_ = CreateAcceleratorTable(kAccelerators, static_cast<int>(std::size(kAccelerators)));

    // The menu is not given to CreateWindowEx but to the HostMenuBar further down. Until then it
    // belongs to this function, and DestroyMenu frees the attached popups with it.
    if (!AppWindow::create(kClassName, 0, "LYRA", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect, nullptr)) {
        DestroyMenu(bar);
        return false;
    }
    RECT client{};
    GetClientRect(hwnd(), &client);
    menuBar_ = std::make_unique<HostMenuBar>(hwnd(), bar);
    transport_ = std::make_unique<TransportBar>(host_);
    view_ = std::make_unique<SongView>(host_);
    tracks_ = std::make_unique<TrackList>(host_, TrackList::Events{[this](DWORD track) { view_->setTrack(track); },
                                                                   [this](DWORD, bool) {
                                                                       if (!output_)
                                                                           return;
                                                                       // The mask is rebuilt from all tracks because
                                                                       // several may share a channel. With two muted tracks
                                                                       // on channel 9, unmuting one leaves the bit set by
                                                                       // the other. Tracks without a channel of 0 to 15 add
                                                                       // nothing.
                                                                       unsigned channels = 0;
                                                                       for (const auto& track : host_.song().tracks())
                                                                           if (tracks_->muted(track->handle) &&
                                                                               track->props.channel < 16)
                                                                               channels |= 1u << track->props.channel;
                                                                       output_->setMuted(channels);
                                                                   }});
    // Same order as the button texts: play, stop, rewind, record.
    const UINT commands[4] = {kCmdPlay, kCmdStop, kCmdRewind, kCmdRecord};
    // The sizes are provisional, and layout() sets the real ones right after. The view is created
    // last, which lets layout() take its window as proof that the other panes exist.
    if (!menuBar_->create(hwnd(), {0, 0, client.right, HostMenuBar::height()}) ||
        !transport_->create(hwnd(), {0, 0, client.right, TransportBar::kHeight}, t.buttons, commands) ||
        !tracks_->create(hwnd(), {0, 0, kTrackListWidth, 100}) || !view_->create(hwnd(), {0, 0, 100, 100}))
        return false;
    layout();
    // The sink needs the window handle as its target, and the panes must exist before its first
    // message is handled.
    advise();
    songReplaced();
    ShowWindow(hwnd(), SW_SHOW);
    return true;
}

void HostApp::layout() {
    // WM_SIZE already arrives while the window is being created, before there are panes to move.
    if (!view_ || !view_->hwnd())
        return;
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int bar = HostMenuBar::height();
    const int top = bar + TransportBar::kHeight;
    MoveWindow(menuBar_->hwnd(), 0, 0, client.right, bar, TRUE);
    MoveWindow(transport_->hwnd(), 0, bar, client.right, TransportBar::kHeight, TRUE);
    // Clamped at 0, since a window smaller than the bars or the track list would otherwise ask for
    // a negative size.
    MoveWindow(tracks_->hwnd(), 0, top, kTrackListWidth, std::max<int>(0, client.bottom - top), TRUE);
    MoveWindow(view_->hwnd(), kTrackListWidth, top, std::max<int>(0, client.right - kTrackListWidth),
               std::max<int>(0, client.bottom - top), TRUE);
}

void HostApp::advise() {
    sink_ = ComPtr<HostSink>::adopt(new HostSink(hwnd()));
    connection_ = host_.newConnection();
    ComPtr<IConnectionPointContainer> points;
    if (!connection_ || FAILED(connection_->QueryInterface(IID_IConnectionPointContainer, points.putVoid())))
        return;
    ComPtr<IConnectionPoint> point;
    // The sink has two interfaces that both derive from IUnknown, so the cast says which one is
    // meant. A cookie that stays 0 marks a connection that was not made, and unadvise() skips it.
    if (SUCCEEDED(points->FindConnectionPoint(IID_ISeqNotifySink, point.put())))
        point->Advise(static_cast<ISeqNotifySink*>(sink_.get()), &notifyCookie_);
    // Lets go of the first connection point before the pointer is filled again.
    point = nullptr;
    if (SUCCEEDED(points->FindConnectionPoint(IID_ISeqPositionSink, point.put())))
        point->Advise(static_cast<ISeqPositionSink*>(sink_.get()), &positionCookie_);
}

void HostApp::unadvise() {
    ComPtr<IConnectionPointContainer> points;
    if (connection_ && SUCCEEDED(connection_->QueryInterface(IID_IConnectionPointContainer, points.putVoid()))) {
        ComPtr<IConnectionPoint> point;
        if (notifyCookie_ && SUCCEEDED(points->FindConnectionPoint(IID_ISeqNotifySink, point.put())))
            point->Unadvise(notifyCookie_);
        point = nullptr;
        if (positionCookie_ && SUCCEEDED(points->FindConnectionPoint(IID_ISeqPositionSink, point.put())))
            point->Unadvise(positionCookie_);
    }
    // Cleared even when nothing was connected, so a second call finds no connection and does
    // nothing.
    notifyCookie_ = positionCookie_ = 0;
    connection_ = nullptr;
    sink_ = nullptr;
}

// ---- the song --------------------------------------------------------------------------

void HostApp::songReplaced() {
    // 0 stands for no track found yet.
    DWORD first = 0;
    {
        // The lock covers only the search. It is released before the panes are told, as they go to
        // the host themselves.
        std::lock_guard lock(host_.mutex());
        const auto& tracks = host_.song().tracks();
        // The first track with notes, else the first after the conductor track.
        for (std::size_t i = 1; i < tracks.size() && !first; ++i)
            for (const auto& block : tracks[i]->blocks)
                for (const auto& [key, event] : block->events)
                    if (event.kind == SEQEV_NOTE) {
                        // The break leaves only the innermost loop. Further blocks of the same
                        // track can set the same handle again, and the test of first in the outer
                        // loop then ends the search.
                        first = tracks[i]->handle;
                        break;
                    }
        if (!first && tracks.size() > 1)
            first = tracks[1]->handle;
    }
    tracks_->songChanged();
    tracks_->selectTrack(first);
    view_->scrollToTick(0);
    view_->songChanged();
    transport_->setPosition(host_.songPosition());
    updateTitle();
}

void HostApp::updateTitle() {
    std::string title = "LYRA";
    const std::string name = utf16ToUtf8(host_.song().title());
    // The file name wins over the song's own title. Without a slash find_last_of returns npos, and
    // npos + 1 wraps to 0, so the whole path is shown.
    if (!path_.empty())
        title += " - " + path_.substr(path_.find_last_of('/') + 1);
    else if (!name.empty())
        title += " - " + name;
    SetWindowText(hwnd(), title.c_str());
}

bool HostApp::newSong() {
    // Same order as in openSong: palettes let go, the transport stops, and only then does the song
    // change under them.
    releasePalettes();
    host_.transport().setState(0);
    host_.newSong();
    path_.clear();
    songReplaced();
    return true;
}

bool HostApp::openSong(const std::string& path, std::string* error) {
    // A file that does not read keeps the song and its palettes as they are;
    // one that does replaces the song only after the palettes let it go.
    {
        // The file is read twice: first into a throwaway host, where every stored palette state is
        // tried too, then into the real one. Errors of the trial return before anything of the
        // open song is touched.
        SeqHost probe;
        OpenedSong probed;
        if (!openSongFile(probe, path, &probed, error) ||
            !storedStatesRestore(probe, probed.documents, plugins_, path, error))
            return false;
    }
    releasePalettes();
    host_.transport().setState(0);
    OpenedSong opened;
    if (!openSongFile(host_, path, &opened, error))
        return false;
    // From here on the new song is the open one. A false return further down means that a palette
    // did not come back, not that the old song is still there.
    path_ = path;
    songReplaced();
    // The palettes stored with the song come back as they were.
    for (const DocumentState& state : opened.documents) {
        const auto plugin = std::find_if(plugins_.begin(), plugins_.end(),
                                         [&](const PluginEntry& p) { return p.clsid == state.clsid; });
        std::string why;
        // Giving the state makes openPalette create a new window and not look for one that is
        // already open.
        if (plugin == plugins_.end())
            why = path + ": it holds the state of a palette that is not registered";
        else if (openPalette(*plugin, &why, &state))
            continue;
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool HostApp::saveSong(const std::string& path, std::string* error) {
    // documents holds plain pointers, so keep owns the references until the file is written. Both
    // are filled before the host's mutex is taken, which keeps the calls into the palettes out of
    // the lock.
    std::vector<ComPtr<IPersistStream>> keep;
    std::vector<DocumentToStore> documents;
    for (const auto& p : palettes_)
        if (ComPtr<IPersistStream> persist = p->persistence()) {
            documents.push_back({p->plugin().clsid, persist.get()});
            keep.push_back(std::move(persist));
        }
    std::lock_guard lock(host_.mutex());
    // The path alone decides the format. Palette states go only into the Lyra format; a MIDI file
    // gets the song without them.
    const bool saved = songFormatForPath(path) == SongFormat::Lyra
                           ? saveSongFile(host_.song(), std::span<const DocumentToStore>(documents), path, error)
                           : saveMidiFile(host_.song(), path, error);
    if (!saved)
        return false;
    path_ = path;
    updateTitle();
    return true;
}

// ---- palettes --------------------------------------------------------------------------

PaletteWindow* HostApp::openPalette(const PluginEntry& plugin, std::string* error, const DocumentState* state) {
    // One window per plugin class: asking for an open or hidden palette shows its page again. A
    // stored state skips this, because it has to go into a new document.
    for (auto& p : palettes_)
        if (p->plugin().clsid == plugin.clsid && !state) {
            if (!p->showPage()) {
                if (error)
                    *error = plugin.name + ": its page cannot be shown again";
                return nullptr;
            }
            return p.get();
        }
    // Beside the host window, one under the other.
    RECT frame{};
    GetWindowRect(hwnd(), &frame);
    // Each further palette starts 470 pixels lower, so with two in the list the third opens 940
    // below the top of the host window.
    const POINT at{frame.right + 4, frame.top + static_cast<LONG>(palettes_.size()) * 470};
    // The first hook lets a page offer a key it did not use to the host's accelerators, with S_OK
    // for taken and S_FALSE for not. The second gives the activation back to the host window.
    PaletteWindow::Hooks hooks{[this](MSG* msg) { return translateHostKey(*msg) ? S_OK : S_FALSE; },
                               [this](PaletteWindow&) { SetActiveWindow(hwnd()); }};
    auto window = PaletteWindow::open(host_, hwnd(), plugin, at, std::move(hooks), state, error);
    if (!window)
        return nullptr;
    palettes_.push_back(std::move(window));
    return palettes_.back().get();
}

PaletteWindow* HostApp::findPalette(std::string_view name) const {
    // An unknown name yields a null plugin, and the search then returns null.
    const PluginEntry* plugin = findPlugin(plugins_, name);
    for (const auto& p : palettes_)
        if (plugin && p->plugin().clsid == plugin->clsid)
            return p.get();
    return nullptr;
}

PaletteWindow* HostApp::frontPalette() const {
    // The top-most visible palette window in the desktop's z-order.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        for (const auto& p : palettes_)
            if (p->hwnd() == w && IsWindowVisible(w))
                return p.get();
    return nullptr;
}

// Hides the page but keeps the entry in palettes_, so openPalette can show it again and saveSong
// still stores its state. Only releasePalettes removes entries.
void HostApp::closePalette(PaletteWindow& palette) { palette.hidePage(); }

void HostApp::releasePalettes() {
    // Last opened first.
    while (!palettes_.empty()) {
        // release() runs while the window is still in the list; its object is destroyed by the pop
        // after it.
        palettes_.back()->release();
        palettes_.pop_back();
    }
}

// ---- commands --------------------------------------------------------------------------

bool HostApp::askFile(bool save, const char* filter, const char* defaultExtension, std::string* path) {
    char name[1024] = {};
    // A save dialog starts with the current file, while an open dialog starts empty.
    if (save && !path_.empty())
        std::snprintf(name, sizeof name, "%s", path_.c_str());
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    // False also covers a cancelled dialog. *path is then untouched, and the callers show no
    // error.
    if (!(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn)))
        return false;
    *path = name;
    return true;
}

void HostApp::showError(const std::string& text) {
    MessageBox(hwnd(), text.c_str(), "LYRA", MB_OK | MB_ICONEXCLAMATION);
}

void HostApp::deleteSelection() {
    // The keys are collected first and the events removed afterwards, because a removal would
    // change the containers being walked. The lock ends with the inner block, before the host is
    // called.
    std::vector<SEQKEY> selected;
    {
        std::lock_guard lock(host_.mutex());
        for (const auto& track : host_.song().tracks())
            for (const auto& block : track->blocks)
                for (const auto& [key, event] : block->events)
                    if (event.selected)
                        selected.push_back({track->handle, block->handle, key.handle});
    }
    // Returns before the edit is opened, so deleting nothing leaves no edit behind.
    if (selected.empty())
        return;
    // Stays open until the function returns, so it spans all the removals.
    HostEdit edit(host_, utf8ToUtf16(texts().deleteStep));
    for (const SEQKEY& key : selected)
        host_.removeEvent(key);
}

void HostApp::selectAll() {
    // Covers the notes the song view lists; events of other kinds keep their selection.
    for (const NoteRef& n : view_->notesInTimeOrder())
        host_.selectEvent(n.key, true);
}

void HostApp::onCommand(UINT id) {
    std::string path, error;
    // The dialog expects pairs of text and pattern closed by two nulls. The written \0 at the end
    // and the literal's own terminator make up the two.
    constexpr const char kSongs[] = "LYRA songs (*.lyra)\0*.lyra\0Standard MIDI Files (*.mid)\0*.mid\0";
    constexpr const char kMidi[] = "Standard MIDI Files (*.mid)\0*.mid\0";
    switch (id) {
    case kCmdNew:
        newSong();
        break;
    case kCmdOpen:
    case kCmdImportMidi:
        // The short circuit keeps a cancelled dialog silent: openSong runs only with a chosen
        // path, and an error is shown only when it fails.
        if (askFile(false, id == kCmdOpen ? kSongs : kMidi, "mid", &path) && !openSong(path, &error))
            showError(error);
        break;
    case kCmdSave:
        // A song that has no file yet falls through to the dialog of Save As.
        if (!path_.empty()) {
            if (!saveSong(path_, &error))
                showError(error);
            break;
        }
        [[fallthrough]];
    case kCmdSaveAs:
    case kCmdExportMidi:
        if (askFile(true, id == kCmdExportMidi ? kMidi : kSongs, "mid", &path) && !saveSong(path, &error))
            showError(error);
        break;
    case kCmdExit:
        // Posted, so that leaving by the menu takes the same way as closing the window, after this
        // command has returned.
        PostMessage(hwnd(), WM_CLOSE, 0, 0);
        break;
    case kCmdUndo:
        host_.undo();
        break;
    case kCmdRedo:
        host_.redo();
        break;
    case kCmdSelectAll:
        selectAll();
        break;
    case kCmdDelete:
        deleteSelection();
        break;
    case kCmdPlay:
        // Works as a toggle, so Space both starts and stops.
        host_.transport().setState(host_.transport().playing() ? 0 : 1);
        break;
    case kCmdStop:
        host_.transport().setState(0);
        break;
    case kCmdRewind:
        host_.setSongPosition(0);
        break;
    case kCmdRecord:
        host_.transport().setState(0x3);
        break;
    case kCmdAbout:
        MessageBox(hwnd(), texts().aboutText, "LYRA", MB_OK | MB_ICONINFORMATION);
        break;
    default:
        // Palette ids follow the plugin list: with three plugins the first id and the two after it
        // are accepted. The range is tested before the index is used.
        if (id >= kCmdFirstPalette && id < kCmdFirstPalette + plugins_.size() &&
            !openPalette(plugins_[id - kCmdFirstPalette], &error))
            showError(error);
        break;
    }
}

void HostApp::updateMenu(HMENU popup) {
    // Undo and Redo carry the names of the host's steps, or are disabled.
    for (const bool redo : {false, true}) {
        const UINT id = redo ? kCmdRedo : kCmdUndo;
        // Called for whichever popup is about to open. GetMenuState gives 0xFFFFFFFF for an item
        // that is not in it, and only the Edit menu goes on from here.
        if (GetMenuState(popup, id, MF_BYCOMMAND) == 0xFFFFFFFF)
            continue;
        // No name means there is no step and the item is grayed. An empty name is a step without a
        // title, so the item stays enabled with the bare text.
        const auto name = host_.undoName(redo);
        std::string text = redo ? texts().redo : texts().undo;
        // A step named Delete makes the undo item read "&Undo Delete", with Ctrl+Z after the tab.
        if (name && !name->empty())
            text += " " + utf16ToUtf8(*name);
        text += redo ? "\tCtrl+Y" : "\tCtrl+Z";
        ModifyMenu(popup, id, MF_BYCOMMAND | MF_STRING, id, text.c_str());
        // Comes after ModifyMenu, which sets the item's state along with its text.
        EnableMenuItem(popup, id, MF_BYCOMMAND | (name ? MF_ENABLED : MF_GRAYED));
    }
    const bool playing = host_.transport().playing();
    EnableMenuItem(popup, kCmdStop, MF_BYCOMMAND | (playing ? MF_ENABLED : MF_GRAYED));
    for (std::size_t i = 0; i < plugins_.size(); ++i) {
        bool shown = false;
        // A hidden palette is still in the list, so the check mark also asks whether it is active.
        for (const auto& p : palettes_)
            shown = shown || (p->plugin().clsid == plugins_[i].clsid && p->active());
        CheckMenuItem(popup, kCmdFirstPalette + static_cast<UINT>(i), MF_BYCOMMAND | (shown ? MF_CHECKED : 0));
    }
}

std::string HostApp::positionText() const {
    return std::string(transport_->positionText()) + " " + transport_->timeText();
}

// ---- messages --------------------------------------------------------------------------

bool HostApp::translatePageKey(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    for (const auto& p : palettes_) {
        const HWND page = p->pageWindow();
        // The page that holds the key's target window decides alone; S_OK from it means the key is
        // used up.
        if (page && p->page() && (msg.hwnd == page || IsChild(page, msg.hwnd)))
            return p->page()->TranslateAccelerator(&msg) == S_OK;
    }
    return false;
}

bool HostApp::translateHostKey(MSG& msg) {
    // A match arrives as WM_COMMAND at the host window, and so in onCommand, before this call
    // returns.
    return accelerators_ && TranslateAccelerator(hwnd(), accelerators_, &msg) != 0;
}

void HostApp::dispatch(MSG& msg) {
    // While a menu of the bar is open, its drop-down takes the keys.
    if (MenuDropDown* drop = menuBar_ ? menuBar_->dropDown() : nullptr;
        drop && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
        // A system key is passed on as a plain WM_KEYDOWN too, so the drop-down has one message to
        // handle. The return keeps the key from pages, accelerators and the focused window.
        SendMessage(drop->hwnd(), WM_KEYDOWN, msg.wParam, msg.lParam);
        return;
    }
    if (translatePageKey(msg))
        return;
    // The host's keys, but not while typing in one of its dialogs.
    const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    // top is null for a message that belongs to no window; the host's keys apply to it as well.
    if ((top == hwnd() || !top) && translateHostKey(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

int HostApp::run() {
    MSG msg;
    // Ends on WM_QUIT, for which GetMessage returns 0, and also on its error value -1.
    while (GetMessage(&msg, nullptr, 0, 0) > 0)
        dispatch(msg);
    return static_cast<int>(msg.wParam);
}

bool HostApp::handlePending() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message has been taken off the queue by now, so the caller must act on false;
        // it will not be seen again.
        if (msg.message == WM_QUIT)
            return false;
        dispatch(msg);
    }
    return true;
}

LRESULT HostApp::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        layout();
        return 0;
    case WM_COMMAND:
        // The high word tells menu and accelerator apart, so only the low word is the id.
        onCommand(LOWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        updateMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case kSongChanged:
        // The sink is gone after unadvise(), while a message it posted may still be in the queue.
        if (sink_)
            sink_->taken();
        tracks_->songChanged();
        view_->songChanged();
        transport_->setPosition(host_.songPosition());
        return 0;
    case kPositionChanged:
        transport_->setPosition(static_cast<INT64>(lParam));
        view_->followPosition(static_cast<INT64>(lParam), host_.transport().playing());
        return 0;
    case WM_CLOSE:
        // The palettes were opened on this window, so they are released while it still exists.
        releasePalettes();
        DestroyWindow(hwnd());
        return 0;
    case WM_DESTROY:
        // Ends run() with exit code 0, or makes handlePending() return false.
        PostQuitMessage(0);
        return 0;
    default:
        return AppWindow::onMessage(message, wParam, lParam);
    }
}

} // namespace lyra::host::app
