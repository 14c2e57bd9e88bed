// Script mode as a user meets it: the host driven line by line through its
// menus, song view and dialogs, the song read back by `lyra dump` and by an
// independent reader (mido), and a failing line reported by its number.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ScriptRun.h"

namespace lyra::test {

namespace {

const std::string kDemo = LYRA_SOURCE_DIR "/songs/demo.mid";

// Each call overwrites the run's stdout.txt, but the RunResult already holds its text as a string,
// so dumps taken earlier stay comparable.
std::string dumpOf(ScriptRun& run, const std::string& song) {
    return run.command(std::string(LYRA_BIN_DIR "/lyra dump ") + song).out;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct FailingLine {
    const char* name;
    const char* script;
    int line;
    const char* message;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the struct's bytes.
void PrintTo(const FailingLine& c, std::ostream* out) { *out << c.name; }

class ScriptFailure : public testing::TestWithParam<FailingLine> {};

TEST_P(ScriptFailure, StopsAtTheLineWithItsNumberAndStatusOne) {
    ScriptRun run;
    // The default arguments open the demo song, so the missing track and note in the cases are
    // judged against that song. Each case has its own ScriptRun, hence its own registry and output
    // folder.
    const RunResult r = run.run(GetParam().script);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line " + std::to_string(GetParam().line) + ": " + GetParam().message), std::string::npos)
        << r.err;
    // Nothing after the failing line ran.
    EXPECT_EQ(r.out.find("after:"), std::string::npos) << r.out;
}

// Only the UnknownCommand script has a line after its failing one. That line's window path
// contains "after:", the text the test looks for in the output to see whether the host went on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailure,
    testing::Values(FailingLine{"UnknownCommand", "state host\n# a comment\nfrobnicate now\nstate host/after:\n", 3,
                                "unknown command frobnicate"},
                    FailingLine{"UnknownPalette", "palette nosuch\n", 1, "no palette named nosuch"},
                    FailingLine{"ControlWithoutPalette", "\nclick 4001\n", 2, "no palette is open"},
                    FailingLine{"NoSuchTrack", "select 9 0\n", 1, "the song has no track 9"},
                    FailingLine{"NoSuchNote", "select 3 500\n", 1, "no note 500"},
                    FailingLine{"NoSuchKey", "key Hyper+Q\n", 1, "no key named Hyper+Q"},
                    FailingLine{"NoSuchMenu", "menu host Tools/Options\n", 1, "the menu bar has no menu Tools"},
                    FailingLine{"NoSuchItem", "menu host Edit/Frobnicate\n", 1, "the menu Edit has no item Frobnicate"},
                    FailingLine{"DisabledItem", "menu host Edit/Undo\n", 1, "the menu item Edit/Undo is disabled"},
                    FailingLine{"BadNumber", "advance soon\n", 1, "usage: advance MS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptMode, SelectsInTheSongViewDeletesThroughTheMenuAndUndoesIt) {
    ScriptRun run;
    const std::string original = dumpOf(run, kDemo);
    // The first number of "select" is the track and the rest pick notes in it. The three "state
    // host" lines record the host after the selection, after the deletion and after the undo; the
    // two saves keep the song at the last two of these points.
    const RunResult r = run.run("select 3 0 2\n"
                                "state host\n"
                                "menu host Edit/Delete\n"
                                "state host\n"
                                "save deleted.mid\n"
                                "menu host Edit/Undo\n"
                                "state host\n"
                                "save undone.mid\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Both values are matched in one string, so they must stand side by side in the same state
    // line: two notes are selected and selecting them left nothing to undo.
    EXPECT_NE(r.out.find("selected=2 undo=\"\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("undo=\"Delete\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("redo=\"Delete\""), std::string::npos) << r.out;
    // Read back independently: two melody notes fewer, then all of them again.
    const std::string reader = "/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/e2e/read_midi.py ";
    const std::string before = run.command(reader + kDemo).out;
    // A bare name given to "save" lands in the run's output folder, which is why the file is read
    // from out/.
    const std::string deleted = run.command(reader + run.file("out/deleted.mid")).out;
    const std::string undone = run.command(reader + run.file("out/undone.mid")).out;
    // This must come before the comparisons. With no reader output the undone text would equal the
    // original trivially, and the unsigned 0 - 2 below would wrap to a huge number.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(count(deleted, " note "), count(before, " note ") - 2);
    EXPECT_EQ(undone, before);
    // The undone file is also compared through the program's own dump, which has to match the text
    // taken before the script ran.
    EXPECT_EQ(dumpOf(run, run.file("out/undone.mid")), original);
}

TEST(ScriptMode, AModalFileDialogIsAnsweredByTheLinesAfterIt) {
    ScriptRun run;
    // The Export dialog opens inside the menu's command; the file name is typed into it.
    const RunResult r = run.run("menu host File/Export MIDI\n"
                                "state dialog\n"
                                "type " +
                                run.file("exported.mid") +
                                "\n"
                                "key Enter\n"
                                "state host\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // This line can only be printed while the dialog is open, so it shows that the script goes on
    // although the menu command has not returned yet.
    EXPECT_NE(r.out.find("dialog: title="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("title=\"LYRA - exported.mid\""), std::string::npos) << r.out;
    // The typed name is a full path in the scratch folder, so unlike a bare name given to "save"
    // the file is not under out/. An untouched song must dump the same after the export as the
    // demo file does.
    EXPECT_EQ(dumpOf(run, run.file("exported.mid")), dumpOf(run, kDemo));
}

TEST(ScriptMode, ADamagedLyraSongIsRefusedWithAMessageAndTheOpenSongKept) {
    // A song file as the host writes it with both palettes open, whose first
    // palette's stored state (a compound file of its own) lost its signature.
    std::string badState = readText(LYRA_SOURCE_DIR "/fuzz/songfile/seeds/two-palettes.lyra");
    const std::string signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Starting at offset 1 skips the signature of the song file itself, so the hit is the first
    // compound file stored inside it.
    const std::size_t inner = badState.find(signature, 1);
    ASSERT_NE(inner, std::string::npos);
    // The replacement has the same eight bytes of length, so every offset and size in the outer
    // file still holds and only the inner state is unreadable.
    badState.replace(inner, signature.size(), std::string(signature.size(), 'x'));
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The two cases fail at different depths: the first file cannot be read as a container at all,
    // the second opens but one palette's state inside it cannot be used. The message tells them
    // apart.
    const Case cases[] = {
        // A compound file's signature followed by nothing that holds.
        {"broken.lyra", signature + std::string(600, 'x'), "damaged song file"},
        {"bad-state.lyra", badState, "cannot be restored"},
    };
    for (const Case& c : cases) {
        ScriptRun run;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the host starts.
        std::ofstream(run.file(c.name), std::ios::binary) << c.bytes;
        // Refusing the song is not a script error. The message appears in a dialog that "state
        // dialog" prints and Enter closes, and the lines after it then show what the host still
        // holds.
        const RunResult r = run.run("open " + run.file(c.name) +
                                    "\n"
                                    "state dialog\n"
                                    "key Enter\n"
                                    "state host\n"
                                    "state strumline\n"
                                    "dump\n");
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.out.find(run.file(c.name) + ": "), std::string::npos) << "the message names the file: " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("title=\"LYRA - demo.mid\""), std::string::npos) << c.name << ": " << r.out;
        // The bad-state song was saved with both palettes open, so a load that stopped halfway
        // could leave one behind. The palette must be closed after the refusal.
        EXPECT_NE(r.out.find("strumline: open=0"), std::string::npos) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(dumpOf(run, kDemo)), std::string::npos) << c.name << ": the song is the one that was open";
    }
}

TEST(ScriptMode, ALyraSongSavedAndOpenedAgainHoldsTheSameSong) {
    ScriptRun run;
    // "new" stands between saving and opening, so the second dump can only come from the file and
    // not from a song still in memory. The "state host" line between them also serves to divide
    // the output.
    const RunResult r = run.run("select 3 1\n"
                                "menu host Edit/Delete\n"
                                "dump\n"
                                "save edited.lyra\n"
                                "new\n"
                                "state host\n"
                                "open " +
                                run.file("out/edited.lyra") +
                                "\n"
                                "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The text before this line is the first dump and the text after its line end is the second:
    // "A\nhost: ...\nB\n" gives "A\n" and "B\n".
    const auto marker = r.out.find("host: ");
    ASSERT_NE(marker, std::string::npos) << r.out;
    const std::string before = r.out.substr(0, marker);
    const std::string after = r.out.substr(r.out.find('\n', marker) + 1);
    EXPECT_EQ(after, before);
    // Without this check a deletion that did nothing would still pass, because both dumps would
    // show the unedited demo.
    EXPECT_NE(before, dumpOf(run, kDemo)) << "the edit is in the saved song";
}

TEST(ScriptMode, ScreenshotsAreWrittenAsPngFilesOfTheWholeScreenOrOneWindow) {
    ScriptRun run;
    const RunResult r = run.run("screenshot all.png\nscreenshot view.png host/view\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The first eight bytes of every PNG file are this fixed signature. The name given to
    // "screenshot" is relative to the output folder, as with "save".
    for (const char* name : {"out/all.png", "out/view.png"})
        EXPECT_EQ(readText(run.file(name)).substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8)) << name;
    // This compares compressed file sizes, not picture dimensions: one window is part of the
    // screen and is expected to need fewer bytes than the whole.
    EXPECT_LT(readText(run.file("out/view.png")).size(), readText(run.file("out/all.png")).size());
}

} // namespace

} // namespace lyra::test
