/*
 * Drives the host from a list of script lines by injecting mouse and keyboard input and calling
 * the app directly. Each line is expanded into small steps, and a message posted to the runner's
 * own hidden window runs one step at a time once the queue has gone quiet. Because the steps
 * travel through the message queue, they also run inside the modal loops of dialogs and message
 * boxes. Targets are looked up when a step runs, so a line can use windows that earlier lines
 * opened. The first error ends the script with exit code 1.
 */
#include "host/app/ScriptRunner.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/app/HostApp.h"
#include "host/app/HostMenuBar.h"
#include "host/app/KeyStroke.h"
#include "host/app/PaletteWindow.h"
#include "host/app/SongView.h"
#include "host/app/TrackList.h"
#include "host/app/TransportBar.h"
#include "host/midi/SongDump.h"
#include "host/transport/Transport.h"
#include "platform/com/OleString.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace lyra::host::app {

namespace {

constexpr const char* kClassName = "LyraScriptDriver";
// Posted to the runner's window to ask for one step; it carries no data, since the position is
// kept in the runner.
constexpr UINT kRunStep = WM_APP + 20;
// A step that answers this runs again once the queue is idle once more.
constexpr const char* kAgain = "\x01";
// Tries to wait for an idle queue before a step runs anyway: a page's idle
// thread may keep posting.
constexpr int kMaxBusyRetries = 2000;

// Any run of white space separates words, so a carriage return at the end of a line disappears
// here.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The whole text must be one decimal number: "-5" is accepted, while "12x", "+5" and empty text
// give nullopt.
std::optional<long long> number(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Everything the lines before have caused is handled: nothing but paints
// and timers waits in the queue.
bool queueIdle() {
    MSG m;
    // The three ranges together cover every message number except WM_PAINT and WM_TIMER.
    // PM_NOREMOVE leaves what is found in the queue for the message loop.
    return !PeekMessage(&m, nullptr, 0, WM_PAINT - 1, PM_NOREMOVE) &&
           !PeekMessage(&m, nullptr, WM_PAINT + 1, WM_TIMER - 1, PM_NOREMOVE) &&
           !PeekMessage(&m, nullptr, WM_TIMER + 1, 0xFFFFFFFF, PM_NOREMOVE);
}

struct Found {
    int id;
    HWND hwnd;
};

BOOL CALLBACK findControl(HWND hwnd, LPARAM lParam) {
    auto* found = reinterpret_cast<Found*>(lParam);
    // Hidden windows with the same id are passed over; returning FALSE ends the walk at the first
    // visible match.
    if (GetDlgCtrlID(hwnd) == found->id && IsWindowVisible(hwnd)) {
        found->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND controlIn(HWND parent, int id) {
    Found found{id, nullptr};
    // EnumChildWindows also visits children of children, so a control nested in a group or a
    // sub-page is found.
    if (parent)
        EnumChildWindows(parent, findControl, reinterpret_cast<LPARAM>(&found));
    return found.hwnd;
}

std::string windowText(HWND hwnd) {
    char text[512] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

std::string className(HWND hwnd) {
    char name[128] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Modifiers go down before the key and come up after it in reverse: Ctrl+Shift+Z presses Ctrl,
// Shift, Z and releases Z, Shift, Ctrl. With down alone they stay held until a matching call with
// up.
void pressKey(const KeyStroke& k, bool down, bool up) {
    if (down) {
        for (UINT m : k.modifiers)
            injectKey(m, true);
        injectKey(k.vk, true);
    }
    if (up) {
        injectKey(k.vk, false);
        for (auto it = k.modifiers.rbegin(); it != k.modifiers.rend(); ++it)
            injectKey(*it, false);
    }
}

// The window a target names, whose client coordinates a line's X and Y are.
struct Target {
    HWND hwnd = nullptr;
    // The message for the script; it is set when hwnd is null.
    std::string error;
};

// Tries the host's fixed names first, then "dialog", then a palette's name or a control's number.
// The answer holds only for the moment, so each step resolves its target anew.
Target resolve(HostApp& app, const std::string& name) {
    auto notOpen = [&](const std::string& palette) { return Target{nullptr, palette + " is not open"}; };
    if (sameText(name, "host"))
        return {app.hwnd(), {}};
    if (sameText(name, "host/view"))
        return {app.songView().hwnd(), {}};
    if (sameText(name, "host/tracks"))
        return {app.trackList().hwnd(), {}};
    if (sameText(name, "host/transport"))
        return {app.transportBar().hwnd(), {}};
    if (sameText(name, "host/menu"))
        return {app.menuBar().hwnd(), {}};
    if (sameText(name, "dialog")) {
        const HWND active = GetActiveWindow();
        // A dialog is recognised by exclusion: it is the active window when that is neither the
        // host window nor one of the palettes.
        bool ours = active == app.hwnd();
        for (const auto& plugin : app.plugins())
            if (PaletteWindow* p = app.findPalette(plugin.name); p && p->hwnd() == active)
                ours = true;
        if (!active || ours)
            return {nullptr, "no dialog is open"};
        return {active, {}};
    }
    std::string palette, id = name;
    // "Strumline/12" gives the palette "Strumline" and the id "12". A bare "12" leaves the palette
    // empty, which below means the front palette.
    if (const auto slash = name.find('/'); slash != std::string::npos) {
        palette = name.substr(0, slash);
        id = name.substr(slash + 1);
    }
    const auto control = number(id);
    // Text that is no number must be a palette's name. A name that is not registered and a palette
    // that is not open get different messages.
    if (!control) {
        if (!palette.empty())
            return {nullptr, "no control " + id + " (a control is named by its number)"};
        if (!findPlugin(app.plugins(), name))
            return {nullptr, "no palette or window named " + name};
        PaletteWindow* p = app.findPalette(name);
        if (!p || !IsWindowVisible(p->hwnd()))
            return notOpen(name);
        return {p->hwnd(), {}};
    }
    if (sameText(palette, "dialog")) {
        // Goes through the "dialog" case above, so both forms agree on which window is the dialog.
        const Target dialog = resolve(app, "dialog");
        if (!dialog.hwnd)
            return dialog;
        const HWND hwnd = controlIn(dialog.hwnd, static_cast<int>(*control));
        return hwnd ? Target{hwnd, {}} : Target{nullptr, "the dialog has no control " + id};
    }
    PaletteWindow* p = palette.empty() ? app.frontPalette() : app.findPalette(palette);
    if (!p || !IsWindowVisible(p->hwnd()))
        return palette.empty() ? Target{nullptr, "no palette is open"} : notOpen(palette);
    // The search starts at the page's window. When the page is not active that is null, and the
    // control counts as missing.
    const HWND hwnd = controlIn(p->pageWindow(), static_cast<int>(*control));
    if (!hwnd)
        return {nullptr, p->plugin().name + " has no control " + id};
    return {hwnd, {}};
}

// The screen point of client coordinates of the target, or its centre.
std::optional<POINT> pointIn(HWND hwnd, const std::optional<POINT>& client) {
    RECT r{};
    GetClientRect(hwnd, &r);
    POINT p = client ? *client : POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(hwnd, &p);
    // The result holds a point in every case, which is why the callers dereference it without a
    // test.
    return p;
}

POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::string controlState(HWND hwnd) {
    const std::string cls = className(hwnd);
    std::string text = "text=\"" + windowText(hwnd) + "\"";
    if (sameText(cls, "BUTTON"))
        text += " checked=" + std::to_string(SendMessage(hwnd, BM_GETCHECK, 0, 0));
    else if (sameText(cls, "COMBOBOX") || sameText(cls, "LISTBOX")) {
        const bool combo = sameText(cls, "COMBOBOX");
        const LRESULT sel = SendMessage(hwnd, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
        text += " selected=" + std::to_string(sel);
        // A negative index means that nothing is selected; the item's text is then left out.
        if (sel >= 0) {
            char item[512] = {};
            SendMessage(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(sel),
                        reinterpret_cast<LPARAM>(item));
            text += " item=\"" + std::string(item) + "\"";
        }
    } else if (sameText(cls, TRACKBAR_CLASS))
        text += " position=" + std::to_string(SendMessage(hwnd, TBM_GETPOS, 0, 0));
    text += std::string(" enabled=") + (IsWindowEnabled(hwnd) ? "1" : "0");
    text += std::string(" visible=") + (IsWindowVisible(hwnd) ? "1" : "0");
    // Where it is on the screen: its client area.
    RECT r{};
    GetClientRect(hwnd, &r);
    // The client rectangle is mapped as two points, its corners, from the window to the screen.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    text += " rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom);
    return text;
}

BOOL CALLBACK collectTexts(HWND hwnd, LPARAM lParam) {
    auto* out = reinterpret_cast<std::string*>(lParam);
    const std::string text = windowText(hwnd);
    // Windows that are hidden or have no text add nothing, but the walk goes on past them.
    if (!text.empty() && IsWindowVisible(hwnd))
        *out += " \"" + text + "\"";
    return TRUE;
}

} // namespace

ScriptRunner::ScriptRunner(HostApp& app, std::vector<std::string> lines, Options options)
    : app_(app), lines_(std::move(lines)), options_(std::move(options)) {
    registerClass(kClassName, 0, COLOR_WINDOW);
}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::start() {
    // The window is never shown and has no size; it exists to receive kRunStep.
    if (!create(kClassName, 0, "", WS_POPUP, {0, 0, 0, 0}, nullptr))
        return false;
    // Nothing runs yet: the first step waits until a message loop takes this message out.
    return PostMessage(hwnd(), kRunStep, 0, 0) != 0;
}

std::string ScriptRunner::outputPath(const std::string& name) const {
    // Absolute names stay as they are. With the folder "out", "a.png" becomes "out/a.png".
    if (name.empty() || name[0] == '/' || options_.outDir.empty())
        return name;
    return options_.outDir + "/" + name;
}

void ScriptRunner::fail(int line, const std::string& why) {
    std::fprintf(options_.err, "lyra run: line %d: %s\n", line, why.c_str());
    std::fflush(options_.err);
    exitCode_ = 1;
    // A kRunStep may already be waiting in the queue; this flag makes it do nothing when it
    // arrives.
    finished_ = true;
    pending_.clear();
    PostQuitMessage(1);
}

LRESULT ScriptRunner::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunStep)
        return AppWindow::onMessage(message, wParam, lParam);
    if (finished_)
        return 0;
    // While other messages wait, the request goes to the back of the queue so that they are
    // handled first. The counter rises only on a busy try: after 1999 postponements, the 2000th
    // busy try runs the step anyway.
    if (!queueIdle() && ++busyRetries_ < kMaxBusyRetries) {
        PostMessage(hwnd(), kRunStep, 0, 0);
        return 0;
    }
    busyRetries_ = 0;
    runNext();
    return 0;
}

void ScriptRunner::runNext() {
    // The next line's steps, skipping blank lines and comments.
    while (nextStep_ >= pending_.size()) {
        pending_.clear();
        nextStep_ = 0;
        // Reached when the last line's steps are used up. This is the normal end, and it quits the
        // message loop with the code kept so far.
        if (nextLine_ >= lines_.size()) {
            finished_ = true;
            PostQuitMessage(exitCode_);
            return;
        }
        // After the increment nextLine_ is the line's number counted from 1, for messages, and one
        // less is its index in lines_.
        const int number = static_cast<int>(++nextLine_);
        std::vector<Step> steps;
        // A line is expanded only when its turn comes, so a wrong line further down is reported
        // after the lines before it have taken effect.
        const std::string error = expand(number, lines_[nextLine_ - 1], &steps);
        if (!error.empty()) {
            fail(number, error);
            return;
        }
        for (Step& s : steps)
            pending_.push_back({number, std::move(s)});
    }
    // This has to be a copy: a step that opens a modal loop lets runNext() run again inside it,
    // which can clear or refill pending_ while the outer step is still running.
    Pending current = pending_[nextStep_++];
    // The next step is asked for before this one runs: a step that opens a
    // modal loop is followed inside that loop.
    PostMessage(hwnd(), kRunStep, 0, 0);
    const std::string error = current.step();
    if (error == kAgain) {
        // Run again: put it back in front of what follows.
        if (!finished_) {
            // Stepping back makes the message already posted above run this same step again, after
            // whatever has reached the queue in the meantime.
            --nextStep_;
            pending_[nextStep_] = current;
        }
        return;
    }
    // A later step run inside this one's modal loop may already have failed or ended the script;
    // the first outcome then stands.
    if (!error.empty() && !finished_)
        fail(current.line, error);
}

// Checks what the text alone can show and returns a message for the user, or an empty string when
// the line is good. What depends on the app's state is left to the steps, which report their own
// errors when they run.
std::string ScriptRunner::expand(int, const std::string& raw, std::vector<Step>* steps) {
    std::string line = raw;
    // A '#' starts a comment wherever it stands, so "type a#b" types only "a", and a file name
    // with '#' is cut there.
    if (const auto hash = line.find('#'); hash != std::string::npos)
        line.erase(hash);
    const std::vector<std::string> w = words(line);
    if (w.empty())
        return {};
    const std::string& cmd = w[0];
    const std::size_t args = w.size() - 1;
    HostApp& app = app_;
    auto usage = [&](const char* form) { return std::string("usage: ") + form; };
    // The rest of the line after the command, as written (for file names and text).
    auto rest = [&]() {
        // The command is the line's first word, so the first place where it is found is the
        // command itself. Blanks inside the text survive: "open  my song.mid " gives "my
        // song.mid".
        const auto at = line.find(cmd) + cmd.size();
        std::string text = line.substr(at);
        const auto first = text.find_first_not_of(" \t");
        const auto last = text.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };

    if (cmd == "open" || cmd == "save") {
        if (args < 1)
            return usage(cmd == "open" ? "open FILE" : "save FILE");
        // Only a saved file is placed in the output folder; the name of a file to open is used as
        // written.
        const std::string path = cmd == "open" ? rest() : outputPath(rest());
        const bool open = cmd == "open";
        steps->push_back([&app, path, open] {
            std::string error;
            // A refusal is what the user sees: the platform's message box,
            // which the following lines answer.
            if (!(open ? app.openSong(path, &error) : app.saveSong(path, &error)))
                MessageBox(app.hwnd(), error.c_str(), "LYRA", MB_OK | MB_ICONEXCLAMATION);
            return std::string();
        });
    } else if (cmd == "new") {
        steps->push_back([&app] {
            app.newSong();
            return std::string();
        });
    } else if (cmd == "palette" || cmd == "close") {
        if (args != 1)
            return usage(cmd == "palette" ? "palette NAME" : "close NAME");
        const std::string name = w[1];
        const bool open = cmd == "palette";
        steps->push_back([&app, name, open]() -> std::string {
            const PluginEntry* plugin = findPlugin(app.plugins(), name);
            if (!plugin)
                return "no palette named " + name + " is registered (run lyra setup)";
            if (open) {
                std::string error;
                return app.openPalette(*plugin, &error) ? std::string() : error;
            }
            PaletteWindow* p = app.findPalette(name);
            if (!p || !IsWindowVisible(p->hwnd()))
                return name + " is not open";
            // As the close box does.
            PostMessage(p->hwnd(), WM_CLOSE, 0, 0);
            return {};
        });
    } else if (cmd == "click" || cmd == "dblclick") {
        if (args != 1 && args != 3)
            return usage("click TARGET [X Y]");
        std::optional<POINT> at;
        if (args == 3) {
            const auto x = number(w[2]), y = number(w[3]);
            if (!x || !y)
                return "X and Y must be numbers";
            at = POINT{static_cast<LONG>(*x), static_cast<LONG>(*y)};
        }
        const std::string target = w[1];
        const int clicks = cmd == "click" ? 1 : 2;
        // The target is looked up inside the step, when the effects of the lines before are in
        // place.
        steps->push_back([&app, target, at, clicks]() -> std::string {
            const Target t = resolve(app, target);
            if (!t.hwnd)
                return t.error;
            const POINT p = *pointIn(t.hwnd, at);
            for (int i = 0; i < clicks; ++i)
                injectClick(p);
            return {};
        });
    } else if (cmd == "drag") {
        if (args != 5)
            return usage("drag TARGET X1 Y1 X2 Y2");
        long long v[4];
        for (int i = 0; i < 4; ++i) {
            // The coordinates follow the command and the target, so value i is word i + 2.
            const auto n = number(w[static_cast<std::size_t>(i) + 2]);
            if (!n)
                return "coordinates must be numbers";
            v[i] = *n;
        }
        const std::string target = w[1];
        const POINT from{static_cast<LONG>(v[0]), static_cast<LONG>(v[1])};
        const POINT to{static_cast<LONG>(v[2]), static_cast<LONG>(v[3])};
        steps->push_back([&app, target, from, to]() -> std::string {
            const Target t = resolve(app, target);
            if (!t.hwnd)
                return t.error;
            // Both ends are turned into screen points before the button goes down, so a window
            // that moves during the drag does not shift the end point.
            const POINT a = *pointIn(t.hwnd, from), b = *pointIn(t.hwnd, to);
            injectMouseMove(a);
            injectMouseButton(MouseButton::Left, true);
            // Four moves lead to the end point: from x 10 to x 50 they are 20, 30, 40 and 50.
            // Multiplying before dividing makes the last move land exactly on the end.
            for (int i = 1; i <= 4; ++i)
                injectMouseMove({a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4});
            injectMouseButton(MouseButton::Left, false);
            return {};
        });
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
        if (args != 1)
            return usage("key KEY");
        const auto stroke = parseKeyStroke(w[1]);
        if (!stroke)
            return "no key named " + w[1];
        // "key" does both halves, "keydown" only the press and "keyup" only the release, so a key
        // can be held across the lines between.
        const bool down = cmd != "keyup", up = cmd != "keydown";
        steps->push_back([stroke, down, up] {
            pressKey(*stroke, down, up);
            return std::string();
        });
    } else if (cmd == "type") {
        const std::string text = rest();
        std::vector<KeyStroke> keys;
        for (char c : text) {
            // All characters are mapped before the step is added, so one that has no key stops the
            // line with nothing typed.
            const auto k = keyForCharacter(c);
            if (!k)
                return std::string("no key types '") + c + "'";
            keys.push_back(*k);
        }
        steps->push_back([keys] {
            for (const KeyStroke& k : keys)
                pressKey(k, true, true);
            return std::string();
        });
    } else if (cmd == "menu") {
        if (args < 2)
            return usage("menu PALETTE|host ITEM/ITEM");
        const std::string owner = w[1];
        // The text after "menu" begins with the owner, which is cut off: "host File/Save As"
        // leaves "File/Save As", so item names may hold blanks. At least two words are given, so
        // something follows the owner.
        std::string path = rest().substr(owner.size());
        path.erase(0, path.find_first_not_of(" \t"));
        const auto slash = path.find('/');
        if (slash == std::string::npos)
            return "a menu item is named MENU/ITEM";
        // Split at the first slash; a further slash belongs to the item's name.
        const std::string top = path.substr(0, slash), item = path.substr(slash + 1);
        if (!sameText(owner, "host"))
            return "the palettes' own menus are not reachable from scripts yet; use their keys";
        // A menu command takes two steps. This one clicks the bar, and the queue is given the
        // chance to go quiet before the next one looks for the drop-down that the click opens.
        steps->push_back([&app, top]() -> std::string {
            const int i = app.menuBar().findItem(top);
            if (i < 0)
                return "the menu bar has no menu " + top;
            injectClick(centre(app.menuBar().itemRect(i)));
            return {};
        });
        steps->push_back([&app, top, item]() -> std::string {
            MenuDropDown* drop = app.menuBar().dropDown();
            if (!drop)
                return "the menu " + top + " did not open";
            const int i = drop->findItem(item);
            if (i < 0)
                return "the menu " + top + " has no item " + item;
            // Checked here because a click on a disabled item would otherwise pass as a success in
            // the script. The index from findItem is a position, hence MF_BYPOSITION.
            if (GetMenuState(drop->menu(), static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
                return "the menu item " + top + "/" + item + " is disabled";
            injectClick(centre(drop->itemRect(i)));
            return {};
        });
    } else if (cmd == "select") {
        if (args < 2)
            return usage("select TRACK NOTE [NOTE...]");
        const auto track = number(w[1]);
        if (!track || *track < 0)
            return "TRACK must be a track's index";
        steps->push_back([&app, index = static_cast<std::size_t>(*track)]() -> std::string {
            const RECT row = app.trackList().rowRect(index);
            // An empty rectangle stands for an index with no row.
            if (row.right <= row.left)
                return "the song has no track " + std::to_string(index);
            RECT name = row;
            // The strip of kMuteWidth at the row's right end, with 4 pixels more, is left out, so
            // the centre falls within the rest of the row.
            name.right -= TrackList::kMuteWidth + 4;
            POINT p = centre(name);
            ClientToScreen(app.trackList().hwnd(), &p);
            injectClick(p);
            return {};
        });
        for (std::size_t i = 2; i < w.size(); ++i) {
            const auto note = number(w[i]);
            if (!note || *note < 0)
                return "NOTE must be a note's index";
            // The first note is word 2 and gets a plain click; later ones are clicked with Shift
            // held. For "select 1 0 4", note 0 is clicked plainly and note 4 with Shift.
            const bool add = i > 2;
            steps->push_back([&app, index = static_cast<std::size_t>(*note), add]() -> std::string {
                SongView& view = app.songView();
                // Read again in each step: NOTE is an index into this time-ordered list as it is
                // at that moment, after the track has been clicked.
                const std::vector<NoteRef> notes = view.notesInTimeOrder();
                if (index >= notes.size())
                    return "no note " + std::to_string(index) + ": the track has " + std::to_string(notes.size()) +
                           " notes";
                // This has to come before noteRect, since bringing the note into view can change
                // where it is drawn.
                view.ensureVisible(notes[index]);
                const RECT r = view.noteRect(notes[index]);
                if (r.right <= r.left)
                    return "note " + std::to_string(index) + " cannot be shown";
                POINT p = centre(r);
                ClientToScreen(view.hwnd(), &p);
                if (add)
                    injectKey(VK_SHIFT, true);
                injectClick(p);
                if (add)
                    injectKey(VK_SHIFT, false);
                return {};
            });
        }
    } else if (cmd == "position") {
        // A missing or extra word is treated like a bad number, so one test leads to the usage
        // text.
        const auto ticks = args == 1 ? number(w[1]) : std::nullopt;
        if (!ticks || *ticks < 0)
            return usage("position TICKS");
        steps->push_back([&app, t = *ticks]() -> std::string {
            return SUCCEEDED(app.host().setSongPosition(t)) ? std::string() : "the position was refused";
        });
    } else if (cmd == "play" || cmd == "stop") {
        const DWORD state = cmd == "play" ? 1 : 0;
        steps->push_back([&app, state]() -> std::string {
            return SUCCEEDED(app.host().transport().setState(state)) ? std::string() : "the transport refused";
        });
    } else if (cmd == "advance") {
        const auto ms = args == 1 ? number(w[1]) : std::nullopt;
        if (!ms || *ms < 0)
            return usage("advance MS");
        // In slices, so that timers and the transport's frames are each handled in turn.
        constexpr long long kSlice = 10;
        for (long long done = 0; done < *ms; done += kSlice) {
            // The last slice takes the remainder: 25 ms becomes steps of 10, 10 and 5, and 0 ms
            // adds no step.
            const long long slice = std::min(kSlice, *ms - done);
            steps->push_back([&app, slice] {
                // The clock and the transport move by the same slice; leaving either out would let
                // timers and the song's position drift apart.
                lyra::advanceClock(static_cast<std::uint64_t>(slice));
                app.host().transport().advance(slice);
                return std::string();
            });
        }
    } else if (cmd == "wait") {
        const auto ms = args == 1 ? number(w[1]) : std::nullopt;
        if (!ms || *ms < 0)
            return usage("wait MS");
        // Steps are copied when they run and when they are put back, so the deadline lives behind
        // a shared pointer that all copies see. It is set on the first run, not when the line is
        // expanded.
        auto deadline = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
        steps->push_back([deadline, ms = *ms]() -> std::string {
            const auto now = std::chrono::steady_clock::now();
            if (!*deadline)
                *deadline = now + std::chrono::milliseconds(ms);
            if (now >= **deadline)
                return {};
            // This waits in real time, unlike "advance". The short sleep keeps the retries from
            // spinning, and going back to the queue after each lets messages be handled during the
            // wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return kAgain;
        });
    } else if (cmd == "screenshot") {
        if (args != 1 && args != 2)
            return usage("screenshot FILE [TARGET]");
        // Only one word is taken, because a target may follow; unlike "save" and "dump", the file
        // name cannot hold blanks.
        const std::string path = outputPath(w[1]);
        const std::string target = args == 2 ? w[2] : std::string();
        steps->push_back([&app, path, target]() -> std::string {
            // Stays null when no target is named, and is passed on like that.
            HWND hwnd = nullptr;
            if (!target.empty()) {
                const Target t = resolve(app, target);
                if (!t.hwnd)
                    return t.error;
                hwnd = t.hwnd;
            }
            return Desktop::instance().saveScreenshot(path.c_str(), hwnd) ? std::string() : "cannot write " + path;
        });
    } else if (cmd == "dump") {
        const std::string path = args ? outputPath(rest()) : std::string();
        FILE* out = options_.out;
        steps->push_back([&app, path, out]() -> std::string {
            std::string text;
            {
                // The lock covers only the making of the text; the slower writing happens after it
                // is released.
                std::lock_guard lock(app.host().mutex());
                text = dumpSong(app.host().song());
            }
            // Without a file name the dump goes to the runner's output stream, flushed at once so
            // that it keeps its place among the other results.
            if (path.empty()) {
                std::fputs(text.c_str(), out);
                std::fflush(out);
                return {};
            }
            std::ofstream file(path, std::ios::binary);
            file << text;
            return file.good() ? std::string() : "cannot write " + path;
        });
    } else if (cmd == "state") {
        if (args != 1)
            return usage("state TARGET");
        const std::string target = w[1];
        FILE* out = options_.out;
        steps->push_back([&app, target, out]() -> std::string {
            std::string text;
            if (sameText(target, "host")) {
                SeqHost& host = app.host();
                std::size_t selected = 0;
                {
                    // The song is walked under the host's lock, which is given up before the rest
                    // of the line is put together.
                    std::lock_guard lock(host.mutex());
                    for (const auto& track : host.song().tracks())
                        for (const auto& block : track->blocks)
                            for (const auto& [key, event] : block->events)
                                selected += event.selected ? 1 : 0;
                }
                const auto undo = host.undoName(false), redo = host.undoName(true);
                text = "position=" + std::string(app.transportBar().positionText()) +
                       " time=" + app.transportBar().timeText() +
                       " playing=" + (host.transport().playing() ? "1" : "0") +
                       " selected=" + std::to_string(selected) + " undo=\"" +
                       (undo ? utf16ToUtf8(*undo) : std::string()) + "\" redo=\"" +
                       (redo ? utf16ToUtf8(*redo) : std::string()) + "\" title=\"" + windowText(app.hwnd()) + "\"";
            } else if (sameText(target, "dialog")) {
                const Target t = resolve(app, target);
                if (!t.hwnd)
                    return t.error;
                text = "title=\"" + windowText(t.hwnd) + "\" texts=";
                // Each visible text in the dialog is appended in quotes after "texts=", in the
                // order in which the windows are visited.
                EnumChildWindows(t.hwnd, collectTexts, reinterpret_cast<LPARAM>(&text));
            } else if (findPlugin(app.plugins(), target) && target.find('/') == std::string::npos) {
                // A registered palette that is closed or was never opened is a valid answer here,
                // "open=0 active=0", whereas resolve() would report it as an error.
                PaletteWindow* p = app.findPalette(target);
                text = std::string("open=") + (p && IsWindowVisible(p->hwnd()) ? "1" : "0") +
                       " active=" + (p && p->active() ? "1" : "0");
            } else {
                // What is left are controls and the host's own parts, such as "12", "dialog/12" or
                // "host/view".
                const Target t = resolve(app, target);
                if (!t.hwnd)
                    return t.error;
                text = controlState(t.hwnd);
            }
            // The line begins with the target as the script wrote it, so results can be told apart
            // in the output.
            std::fprintf(out, "%s: %s\n", target.c_str(), text.c_str());
            std::fflush(out);
            return {};
        });
    } else {
        return "unknown command " + cmd;
    }
    return {};
}

} // namespace lyra::host::app
