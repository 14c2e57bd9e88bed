// The command-line tools as a new user tries them: help on request, no
// option taken for a file name, failures that name what was typed, and the
// song tools on both kinds of song file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ToolRun.h"

namespace lyra::apps_test {
namespace {

namespace fs = std::filesystem;

// The help test walks both tables, so a tool or command added here is checked for both help flags
// at once.
const char* const kTools[] = {"lyra",          "lyra-reg",     "lyra-regsvr",  "lyra-storage",
                              "lyra-chmstamp", "lyra-windemo", "lyra-curvegen"};
const char* const kLyraCommands[] = {"dump", "convert", "demo", "play", "setup", "run"};

// Puts the whole outcome of a run into the failure message, since the tool's files and output are
// gone by the time someone reads the log.
std::string said(const ToolResult& r) {
    return "status " + std::to_string(r.status) + "\nstdout: " + r.out + "\nstderr: " + r.err;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, EveryToolAndCommandAnswersHelpOnStandardOutput) {
    ToolBox box;
    // Seven tools and six commands with two flags each, plus "lyra help", make 27 runs. Each entry
    // has at least two words, which the message below relies on.
    std::vector<std::vector<std::string>> asks;
    for (const char* tool : kTools)
        for (const char* flag : {"--help", "-h"})
            asks.push_back({tool, flag});
    for (const char* command : kLyraCommands)
        for (const char* flag : {"--help", "-h"})
            asks.push_back({"lyra", command, flag});
    asks.push_back({"lyra", "help"});
    for (const auto& ask : asks) {
        const ToolResult r = box.run(ask);
        const std::string what = ask[0] + " " + ask[1] + (ask.size() > 2 ? " " + ask[2] : "");
        EXPECT_EQ(r.status, 0) << what << "\n" << said(r);
        // Searching backwards from position 0 can only match at the very start, so this checks a
        // prefix: nothing may be printed before the usage line.
        EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << what << "\n" << said(r);
        // Help that was asked for is a result, not an error, so standard error stays empty.
        EXPECT_EQ(r.err, "") << what;
    }
    EXPECT_TRUE(fs::is_empty(box.workFolder())) << "help wrote a file";
}

// Puts an option-like word wherever a file name or an option's value is expected. Each run must
// stop with the usage text on standard error and create nothing.
TEST(CommandLine, AnOptionIsNeverTakenForAFileName) {
    ToolBox box;
    // The song exists beforehand, so the play cases fail because of the option and not because of
    // a missing file.
    ASSERT_EQ(box.run({"lyra", "demo", "song.mid"}).status, 0);
    const std::vector<std::vector<std::string>> asks = {
        {"lyra-curvegen", "--bogus"},
        {"lyra", "demo", "--bogus"},
        {"lyra", "convert", "--x", "--y"},
        {"lyra", "play", "--wav"},
        {"lyra-storage", "list", "-x"},
        {"lyra-chmstamp", "--bogus"},
        {"lyra-windemo", "--screenshot"},
        {"lyra-windemo", "--bogus"},
        {"lyra-regsvr", "--bogus"},
        {"lyra-reg", "--bogus"},
        {"lyra", "--bogus"},
        // Nor for the value of an option that takes one.
        {"lyra", "play", "song.mid", "--wav", "--help"},
        {"lyra", "play", "song.mid", "--alsa", "--wav"},
        {"lyra", "run", "--script", "-", "--out", "--lang"},
        {"lyra-windemo", "--screenshot", "--gallery"},
        {"lyra-windemo", "--gallery", "--screenshot", "--lang"},
    };
    for (const auto& ask : asks) {
        const ToolResult r = box.run(ask);
        // A usage error is status 1 for lyra-regsvr and lyra-chmstamp and 2 for the other tools.
        EXPECT_EQ(r.status, ask[0] == "lyra-regsvr" || ask[0] == "lyra-chmstamp" ? 1 : 2) << ask[1] << "\n" << said(r);
        EXPECT_TRUE(contains(r.err, "usage: ")) << ask[0] << " " << ask[1] << "\n" << said(r);
        EXPECT_EQ(r.out, "") << ask[0] << " " << ask[1];
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(box.workFolder()))
        left.push_back(entry.path().filename().string());
    // Only the song made at the start may remain. A tool that took "--y" for its output, as in the
    // convert case, would show up here by that name.
    EXPECT_EQ(left, std::vector<std::string>{"song.mid"}) << "an option became a file or folder";
    // What follows "--" is a name, even when it looks like an option.
    const ToolResult r = box.run({"lyra-curvegen", "--", "--curves"});
    EXPECT_EQ(r.status, 0) << said(r);
    // The folder literally called "--curves", filled with the tool's output, proves the word was
    // used as a name.
    EXPECT_TRUE(fs::is_directory(box.workFolder() / "--curves" / "Vibrato"));
}

// A song in both kinds of file, made by the tools themselves.
struct Songs : ::testing::Test {
    // The fixture is built anew for each test, so no test sees files another one left.
    ToolBox box;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its two songs.
        ASSERT_EQ(box.run({"lyra", "demo", "demo.mid"}).status, 0);
        // Converting the first file gives the second, so both hold the same song and their dumps
        // can be compared.
        const ToolResult r = box.run({"lyra", "convert", "demo.mid", "demo.lyra"});
        ASSERT_EQ(r.status, 0) << said(r);
    }
};

TEST_F(Songs, FailuresExitNonZeroNamingWhatTheUserTyped) {
    // Opening a pipe that has no writer blocks, so a tool that opened it before checking its type
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(box.file("pipe.mid").c_str(), 0600), 0);
    // Eight leading bytes and 600 zeros, 608 in all, are enough to be taken for a song file and
    // then found damaged, whereas notes.txt is turned down as no song file at all. The explicit
    // lengths are needed because a string built from a bare literal would end at its first zero
    // byte.
    std::ofstream(box.file("damaged.lyra"), std::ios::binary)
        << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(600, '\0');
    std::ofstream(box.file("notes.txt")) << "not a song\n";
    fs::create_directory(box.workFolder() / "folder");
    // The text in says needs to appear only somewhere in the output, so an entry may give just the
    // part of the message that matters.
    struct Case {
        std::vector<std::string> argv;
        int status;
        const char* says;
    };
    // The exit statuses differ by tool. For lyra, 1 is a file or device that failed and 2 a wrong
    // command line, while lyra-chmstamp gives 2 for a bad file and 1 for a bad option. The missing
    // and already absent libraries of lyra-regsvr have statuses of their own, 3 and 5.
    const Case cases[] = {
        {{"lyra", "dump", "folder"}, 1, "lyra: folder: is a folder, not a file"},
        {{"lyra", "dump", "pipe.mid"}, 1, "lyra: pipe.mid: not a regular file"},
        {{"lyra", "dump", "missing.mid"}, 1, "lyra: missing.mid: No such file or directory"},
        {{"lyra", "dump", "notes.txt"}, 1, "lyra: notes.txt: not a song file"},
        {{"lyra", "dump", "damaged.lyra"}, 1, "lyra: damaged.lyra: damaged song file"},
        {{"lyra", "convert", "demo.mid", "/no/dir/out.mid"}, 1, "lyra: /no/dir/out.mid: cannot write: No such file"},
        {{"lyra", "convert", "demo.lyra", "/no/dir/out.lyra"}, 1, "lyra: /no/dir/out.lyra: cannot write"},
        {{"lyra", "play", "demo.lyra", "--alsa", "129:7"}, 1, "129:7"},
        {{"lyra", "play", "demo.mid", "--wav", "/no/dir/out.wav"}, 1, "lyra: /no/dir/out.wav: cannot write"},
        {{"lyra", "play", "demo.mid", "--wav", "a.wav", "--alsa", "x"}, 2, "--wav"},
        {{"lyra", "convert", "demo.mid", "/dev/null"}, 1, "lyra: /dev/null: not a regular file"},
        {{"lyra", "convert", "demo.mid", "folder"}, 1, "lyra: folder: is a folder, not a file"},
        {{"lyra", "play", "demo.mid", "--wav", "folder"}, 1, "lyra: folder: is a folder, not a file"},
        {{"lyra", "frobnicate"}, 2, "lyra: unknown command frobnicate"},
        {{"lyra-storage", "list", "folder"}, 1, "lyra-storage: folder: is a folder, not a file"},
        {{"lyra-storage", "list", "pipe.mid"}, 1, "lyra-storage: pipe.mid: not a regular file"},
        {{"lyra-storage", "list", "notes.txt"}, 1, "lyra-storage: notes.txt: not a compound file"},
        {{"lyra-regsvr", "-u", box.bin("libSlurline.so")}, 5, "it is not registered"},
        {{"lyra-regsvr", "missing.so"}, 3, "lyra-regsvr: missing.so: no such library file"},
        {{"lyra", "setup", "missing.so"}, 1, "missing.so"},
        {{"lyra-chmstamp", "folder"}, 2, "lyra-chmstamp: folder: is a folder, not a file"},
        {{"lyra-chmstamp", "pipe.mid"}, 2, "lyra-chmstamp: pipe.mid: not a regular file"},
    };
    for (const Case& c : cases) {
        const ToolResult r = box.run(c.argv);
        std::string what;
        for (const std::string& a : c.argv)
            what += a + " ";
        EXPECT_EQ(r.status, c.status) << what << "\n" << said(r);
        // Both streams are searched together, so the table does not fix which of them carries the
        // message.
        EXPECT_TRUE(contains(r.err + r.out, c.says)) << what << "\n" << said(r);
        // Messages must name the file the user typed, not a temporary name used while writing it.
        EXPECT_FALSE(contains(r.err, ".tmp") || contains(r.err, ".XXXXXX")) << what << "\n" << said(r);
        // The numeric code may be shown only along with words that explain it.
        EXPECT_FALSE(contains(r.err, "0x80040201") && !contains(r.err, "registered")) << what << " gave a bare code";
    }
    // Nothing was left beside the files that could not be written.
    for (const auto& entry : fs::directory_iterator(box.workFolder()))
        EXPECT_FALSE(contains(entry.path().filename().string(), ".tmp")) << entry.path();
}

// Covers commands whose result goes to standard output. Losing that output must count as failure,
// or a script would take a cut-off listing for a complete one.
TEST_F(Songs, OutputThatCannotBeWrittenIsAFailureThatSaysSo) {
    const std::vector<std::vector<std::string>> asks = {
        {"lyra", "dump", "demo.lyra"},
        {"lyra", "setup"},
        {"lyra-reg"},
        {"lyra-storage", "list", "demo.lyra"},
        {"lyra-storage", "cat", "demo.lyra", "Song"},
    };
    for (const auto& ask : asks) {
        // Every write to /dev/full fails as if the disk were full. Short output may sit in a
        // buffer until the end, so a tool has to check the final flush as well as each write.
        const ToolResult r = box.run(ask, {}, "/dev/full");
        // The lyra-reg entry has a single word, hence the size check before the second one is
        // used.
        EXPECT_EQ(r.status, 1) << ask[0] << " " << (ask.size() > 1 ? ask[1] : "") << "\n" << said(r);
        EXPECT_TRUE(contains(r.err, "standard output: write error")) << ask[0] << "\n" << said(r);
    }
}

TEST_F(Songs, PlayWithNothingToPlayToSaysSoAndFails) {
    // With real devices present the song could actually be played, so the failure expected below
    // would not occur.
    if (fs::exists("/dev/snd"))
        GTEST_SKIP() << "this machine has sound devices";
    const ToolResult r = box.run({"lyra", "play", "demo.lyra"});
    EXPECT_EQ(r.status, 1) << said(r);
    EXPECT_TRUE(contains(r.err, "nothing to play to")) << said(r);
    // The message must also point to the way out, writing a sound file instead.
    EXPECT_TRUE(contains(r.err, "--wav")) << said(r);
}

TEST_F(Songs, DumpConvertAndPlayReadBothKindsAlike) {
    // Completes the round trip from MIDI to a song file and back. The dumps are compared rather
    // than the files, so the two MIDI files may differ in bytes as long as they hold the same
    // song.
    ASSERT_EQ(box.run({"lyra", "convert", "demo.lyra", "again.mid"}).status, 0);
    const ToolResult fromMidi = box.run({"lyra", "dump", "demo.mid"});
    const ToolResult fromLyra = box.run({"lyra", "dump", "demo.lyra"});
    const ToolResult roundTrip = box.run({"lyra", "dump", "again.mid"});
    ASSERT_EQ(fromMidi.status, 0) << said(fromMidi);
    // Makes sure the dump shows chords at all; otherwise three dumps that all left them out would
    // still agree.
    EXPECT_TRUE(contains(fromMidi.out, "chord name")) << fromMidi.out;
    EXPECT_EQ(fromLyra.out, fromMidi.out);
    EXPECT_EQ(roundTrip.out, fromMidi.out);

    const ToolResult listing = box.run({"lyra-storage", "list", "demo.lyra"});
    EXPECT_EQ(listing.status, 0) << said(listing);
    // The leading spaces and the line end pin down whole entries, so a longer name that merely
    // contains "Song" does not pass.
    EXPECT_TRUE(contains(listing.out, "  Song\n") && contains(listing.out, "  Documents\n")) << listing.out;

    const ToolResult played = box.run({"lyra", "play", "demo.lyra", "--wav", "demo.wav"});
    ASSERT_EQ(played.status, 0) << said(played);
    EXPECT_TRUE(contains(played.out, "demo.wav")) << played.out;
    std::ifstream wav(box.file("demo.wav"), std::ios::binary);
    // The first 12 bytes are the tag RIFF, a four-byte size and the tag WAVE. The size in the
    // middle is skipped; the length of the file is checked below.
    std::string head(12, '\0');
    wav.read(head.data(), 12);
    EXPECT_EQ(head.substr(0, 4), "RIFF");
    EXPECT_EQ(head.substr(8, 4), "WAVE");
    // The demonstration song is eight bars at 120 a minute, then the release.
    EXPECT_EQ(fs::file_size(box.file("demo.wav")), 44u + (16000u + 1500u) * 44100u / 1000u * 4u);
}

TEST_F(Songs, ConvertCarriesThePalettesDocumentsAndSaysWhenAMidiFileDropsThem) {
    // A song file as the host writes it with both palettes open.
    const std::string stored = LYRA_SOURCE_DIR "/fuzz/songfile/seeds/two-palettes.lyra";
    const ToolResult kept = box.run({"lyra", "convert", stored, "copy.lyra"});
    ASSERT_EQ(kept.status, 0) << said(kept);
    // Nothing is lost between two song files, so there is nothing to warn about.
    EXPECT_EQ(kept.err, "");
    const ToolResult listing = box.run({"lyra-storage", "list", "copy.lyra"});
    EXPECT_TRUE(contains(listing.out, "Documents/0/Contents") && contains(listing.out, "Documents/1/Contents"))
        << listing.out;
    // Being listed is not enough: the second document's contents must come through the conversion
    // unchanged.
    EXPECT_EQ(box.run({"lyra-storage", "cat", "copy.lyra", "Documents/1/Contents"}).out,
              box.run({"lyra-storage", "cat", stored, "Documents/1/Contents"}).out);

    const ToolResult dropped = box.run({"lyra", "convert", stored, "song.mid"});
    // Dropping the documents is expected for a MIDI file, so the conversion succeeds and the loss
    // is only mentioned on standard error.
    ASSERT_EQ(dropped.status, 0) << said(dropped);
    EXPECT_TRUE(contains(dropped.err, "song.mid holds the song only; the 2 palette documents")) << dropped.err;
}

TEST_F(Songs, OnlyPlayingLoadsTheSynthesizer) {
    // LD_DEBUG=files makes the dynamic loader report the libraries it loads on standard error. A
    // library linked in directly would appear for dump too, so its absence there shows it is
    // loaded on demand.
    const ToolResult dump = box.run({"lyra", "dump", "demo.lyra"}, {"LD_DEBUG=files"});
    const ToolResult play = box.run({"lyra", "play", "demo.lyra", "--wav", "demo.wav"}, {"LD_DEBUG=files"});
    ASSERT_EQ(dump.status, 0) << said(dump);
    ASSERT_EQ(play.status, 0) << said(play);
    EXPECT_FALSE(contains(dump.err, "libfluidsynth"));
    EXPECT_TRUE(contains(play.err, "libfluidsynth")) << "the probe sees the library when it is loaded";
}

TEST(Setup, RegistersEverythingOnceAndSaysWhatItDid) {
    ToolBox box;
    const ToolResult first = box.run({"lyra", "setup"});
    ASSERT_EQ(first.status, 0) << said(first);
    // One line for each of the five steps of a fresh setup. The column spacing is part of the
    // match, so a changed layout fails too.
    for (const char* line :
         {"Strumline, the chord palette      registered", "Slurline, the pitch-bend palette  registered",
          "the note palette                  registered", "the help viewer                   registered",
          "menu sounds                       installed"})
        EXPECT_TRUE(contains(first.out, line)) << line << "\n" << first.out;
    EXPECT_TRUE(contains(first.out, box.registryFile())) << first.out;
    EXPECT_TRUE(fs::exists(fs::path(box.dataFolder()) / "lyra" / "sounds" / "MenuPopup.wav"));

    // Reads the registrations back with a separate process, which shows they reached the registry
    // file and not just the memory of the setup run.
    const ToolResult plugins = box.run({"lyra-reg", "HKEY_LOCAL_MACHINE\\Software\\Meridian\\LYRA\\Plugins"});
    EXPECT_TRUE(contains(plugins.out, "{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}")) << plugins.out;
    EXPECT_TRUE(contains(plugins.out, "{221527A8-99E3-435F-AF7F-9A60F7FBD70E}")) << plugins.out;
    // Taken before the second run, to be compared with the registry after it.
    const ToolResult registry = box.run({"lyra-reg"});

    const ToolResult second = box.run({"lyra", "setup"});
    ASSERT_EQ(second.status, 0) << said(second);
    std::size_t again = 0;
    // Counts the matches by searching again from one character past the last hit. Five hits
    // correspond to the five steps listed for the first run.
    for (std::size_t at = second.out.find("  already "); at != std::string::npos;
         at = second.out.find("  already ", at + 1))
        ++again;
    EXPECT_EQ(again, 5u) << "every step says it was already done\n" << second.out;
    EXPECT_EQ(box.run({"lyra-reg"}).out, registry.out) << "a second run changes nothing";
}

TEST(Setup, ARegistryFileItCannotReadIsLeftAloneAndNothingIsReportedDone) {
    ToolBox box;
    // The contents are kept in a variable so the file can be compared with them after the run.
    const std::string garbage(4096, '\x01');
    std::ofstream(box.registryFile(), std::ios::binary) << garbage;
    const ToolResult r = box.run({"lyra", "setup"});
    EXPECT_EQ(r.status, 1) << said(r);
    EXPECT_TRUE(contains(r.err, box.registryFile() + " cannot be read; nothing was registered")) << said(r);
    // Only standard output is searched, because the error message itself contains the word
    // "registered".
    EXPECT_FALSE(contains(r.out, "registered")) << r.out;
    std::ifstream in(box.registryFile(), std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read and a
    // rewrite, a cut or an addition would each be noticed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST(Setup, RegistersTheLibrariesNamedInsteadOfTheBundledPalettes) {
    ToolBox box;
    // Naming a library replaces the default set rather than adding to it, so the other palette
    // must be absent from both the report and the registry.
    const ToolResult r = box.run({"lyra", "setup", box.bin("libSlurline.so")});
    ASSERT_EQ(r.status, 0) << said(r);
    EXPECT_TRUE(contains(r.out, "libSlurline.so")) << r.out;
    EXPECT_FALSE(contains(r.out, "libStrumline.so")) << r.out;
    const ToolResult plugins = box.run({"lyra-reg", "HKEY_LOCAL_MACHINE\\Software\\Meridian\\LYRA\\Plugins"});
    // The registry itself is checked as well, since a report that merely left the palette out
    // would pass the check on the output.
    EXPECT_FALSE(contains(plugins.out, "{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}")) << plugins.out;
    EXPECT_TRUE(contains(plugins.out, "{221527A8-99E3-435F-AF7F-9A60F7FBD70E}")) << plugins.out;
}

} // namespace
} // namespace lyra::apps_test
