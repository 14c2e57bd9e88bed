// Both palettes reached as a user reaches them, in script mode: Slurline's
// controls bend the note selected in the song view (read back with mido),
// undo and redo come from the host's menu, the palette's menu and the
// palette's key, closing and reopening a window deactivates and activates
// its page, and a .lyra song brings the palettes back with their stored
// documents (checked with olefile).

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ScriptRun.h"

namespace lyra::test {

namespace {

const std::string kDemo = LYRA_SOURCE_DIR "/songs/demo.mid";
const std::string kReader = "/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/e2e/read_midi.py ";

// One line of read_midi.py: "track kind tick channel a b duration data".
struct Line {
    int track;
    std::string kind;
    long tick;
    int channel, a, b;
    long duration;
    std::string data;
    auto operator<=>(const Line&) const = default;
};

std::multiset<Line> readMidi(ScriptRun& run, const std::string& path) {
    std::istringstream in(run.command(kReader + path).out);
    std::multiset<Line> out;
    for (Line l; in >> l.track >> l.kind >> l.tick >> l.channel >> l.a >> l.b >> l.duration >> l.data;)
        out.insert(l);
    return out;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<Line> minus(const std::multiset<Line>& a, const std::multiset<Line>& b) {
    std::vector<Line> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// Inserts the first curve of the library over the melody's third note.
const char* const kBend = "select 3 2\n"
                          "palette slurline\n"
                          "click slurline/1503 40 8\n"
                          "click slurline/1522\n"
                          "state host\n";

TEST(PaletteScript, KeyEightEntersTheChordOnEveryStringAsOneUndoStep) {
    ScriptRun run;
    const RunResult r = run.run("palette strumline\n"
                                "position 13440\n"                             // the last bar
                                "click strumline/4010\nclick strumline/4024\n" // A, m
                                "key 8\n"
                                "state host\n"
                                "dump\n"
                                "menu host Edit/Undo\n"
                                "state host\n"
                                "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // One step named as the palette names it; the position moved on by the
    // note palette's value, a quarter.
    EXPECT_NE(r.out.find("host: position=008:02:000 time=0:14.500 playing=0 selected=0 undo=\"イベント挿入\""),
              std::string::npos)
        << r.out;
    const auto second = r.out.find("host: ", r.out.find("host: ") + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    const std::string entered = r.out.substr(0, second);
    // A minor, open position: the five sounding strings, each on its own
    // channel (string 1 on channel 1), a quarter (480 ticks) long at the note
    // palette's velocity; the sixth string is muted.
    for (const char* note : {"note      A4   ( 69) vel  88 len 480  ch 1", "note      E4   ( 64) vel  88 len 480  ch 2",
                             "note      C4   ( 60) vel  88 len 480  ch 3", "note      A3   ( 57) vel  88 len 480  ch 4",
                             "note      E3   ( 52) vel  88 len 480  ch 5"})
        EXPECT_NE(entered.find(std::string("8:1:000  ") + note), std::string::npos) << note << "\n" << entered;
    EXPECT_EQ(count(entered, "vel  88 len 480"), 5u);
    // Undone in one step: the song as it was.
    const std::string original = run.command(std::string(LYRA_BIN_DIR "/lyra dump ") + kDemo).out;
    EXPECT_EQ(r.out.substr(r.out.find('\n', second) + 1), original);
}

TEST(PaletteScript, SlurlineBendsTheNoteSelectedInTheSongViewAndNothingElse) {
    ScriptRun run;
    const RunResult r = run.run(std::string(kBend) + "save bent.mid\nmenu host Edit/Undo\nsave undone.mid\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("selected=1 undo=\"Insert Pitch Bend\""), std::string::npos) << r.out;
    const auto original = readMidi(run, kDemo), bent = readMidi(run, run.file("out/bent.mid"));
    ASSERT_FALSE(original.empty());
    EXPECT_TRUE(minus(original, bent).empty()) << "nothing of the song went";
    const std::vector<Line> added = minus(bent, original);
    ASSERT_FALSE(added.empty());
    // The melody's third note: 72 at tick 960, 710 ticks long (songs/demo.mid).
    for (const Line& l : added) {
        EXPECT_EQ(l.kind, "bend");
        EXPECT_EQ(l.track, 3);
        EXPECT_EQ(l.channel, 2);
        EXPECT_GE(l.tick, 960);
        EXPECT_LE(l.tick, 960 + 710);
    }
    EXPECT_EQ(readMidi(run, run.file("out/undone.mid")), original);
}

TEST(PaletteScript, UndoAndRedoComeFromTheHostsMenuThePalettesMenuAndItsKey) {
    ScriptRun run;
    const RunResult r =
        run.run(std::string(kBend) + "key Alt+E\nkey U\nstate host\n"    // the palette's Edit menu, Undo
                                     "menu host Edit/Redo\nstate host\n" // the host's menu
                                     "click slurline/1503 40 8\nkey Ctrl+Z\nstate host\n" // the palette's key
                                     "key Alt+E\nkey R\nstate host\n");                   // the palette's menu, Redo
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> states;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("host: "))
            states.push_back(line.substr(line.find("undo=")));
    ASSERT_EQ(states.size(), 5u) << r.out;
    const std::string done = "undo=\"Insert Pitch Bend\" redo=\"\"", undone = "undo=\"\" redo=\"Insert Pitch Bend\"";
    const std::vector<std::string> expected{done, undone, done, undone, done};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(states[i].starts_with(expected[i])) << i << ": " << states[i];
}

TEST(PaletteScript, ClosingAWindowDeactivatesItsPageAndOpeningItAgainActivatesIt) {
    ScriptRun run;
    const RunResult r = run.run("palette strumline\nstate strumline\nclose strumline\nstate strumline\n"
                                "palette strumline\nstate strumline\nstate strumline/4001\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("strumline: open=1 active=1\nstrumline: open=0 active=0\nstrumline: open=1 active=1\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("strumline/4001: text=\"C\""), std::string::npos) << "the page's controls are back: " << r.out;
}

TEST(PaletteScript, ALyraSongBringsBackThePalettesWithTheirStoredDocuments) {
    ScriptRun run;
    const RunResult r = run.run("palette strumline\npalette slurline\nsave both.lyra\nnew\n"
                                "state strumline\nstate slurline\nopen " +
                                run.file("out/both.lyra") + "\nstate strumline\nstate slurline\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("strumline: open=0 active=0\nslurline: open=0 active=0\n"
                         "strumline: open=1 active=1\nslurline: open=1 active=1\n"),
              std::string::npos)
        << r.out;
    // The file as an independent reader sees it: a storage per document with
    // its class, holding the document's own compound file with DOCPARAMS.
    const std::string tree = run.command("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/host/songfile/olefile_tree.py " +
                                         run.file("out/both.lyra"))
                                 .out;
    EXPECT_NE(tree.find("storage Documents/0 6BBFA6DF-8637-479C-8C39-07D2CAAADDEA"), std::string::npos) << tree;
    EXPECT_NE(tree.find("storage Documents/1 221527A8-99E3-435F-AF7F-9A60F7FBD70E"), std::string::npos) << tree;
    EXPECT_NE(tree.find("inner DOCPARAMS 01000000"), std::string::npos) << tree;
}

TEST(PaletteScript, AKeyChangedInTheShortcutKeyDialogIsTheKeyThatWorks) {
    ScriptRun run;
    // Slurline's Setup > Shortcut Key opens the modal dialog; the lines after
    // it pick genre "etc.", the command Insert, press J in the key field, OK.
    const RunResult r = run.run("select 3 2\n"
                                "palette slurline\n"
                                "click slurline/1503 40 8\n"
                                "key Alt+S\nkey S\n"
                                "state dialog\n"
                                "click dialog/13001 20 45\n"
                                "state dialog/13001\n"
                                "click dialog/13002 40 38\n"
                                "click dialog/13003\nkey J\n"
                                "click dialog/1\n"
                                "click slurline/1503 40 8\n"
                                "key I\nstate host\n"
                                "key J\nstate host\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("dialog: title=\"Shortcut Key dialog\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("item=\"etc.\""), std::string::npos) << r.out;
    const auto afterI = r.out.find("host: "), afterJ = r.out.find("host: ", afterI + 1);
    ASSERT_NE(afterJ, std::string::npos) << r.out;
    EXPECT_NE(r.out.substr(afterI, afterJ - afterI).find("undo=\"\""), std::string::npos)
        << "I no longer inserts: " << r.out;
    EXPECT_NE(r.out.substr(afterJ).find("undo=\"Insert Pitch Bend\""), std::string::npos) << "J does: " << r.out;
}

} // namespace

} // namespace lyra::test
