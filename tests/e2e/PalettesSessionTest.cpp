// The palettes' session on the demo song, checked as a musician would check
// the saved file: the chords, their names, the bend over the note, the glide,
// nothing else touched; read back with our importer and with mido; and every
// step undone through the host gives the original song back exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/lyra-palettes/PalettesSession.h"
#include "host/SeqHost.h"
#include "host/midi/MidiExport.h"
#include "host/midi/MidiFile.h"
#include "host/song/SongSnapshot.h"
#include "support/ScratchDir.h"

namespace {

using lyra::host::SeqHost;

const std::string kDemo = LYRA_SOURCE_DIR "/songs/demo.mid";

// What the demo song holds (apps/lyra/DemoSong.cpp): eight bars of 4/4 at
// 480, tracks 1 guitar (channel 0), 3 melody (channel 2).
constexpr int kGuitar = 1, kMelody = 3;
constexpr int kGuitarChannel = 0, kMelodyChannel = 2;
// Tick 15360: eight bars of four quarters at 480 ticks each. The chords go here, behind everything
// the demo song plays.
constexpr INT64 kAfterLastBar = 8 * 1920;
// The melody's first note of a quarter or longer: 72 at 960, 710 ticks; the
// next one, 69 at 1920 (950 ticks), is followed by 67 at 2880 (470 ticks).
constexpr INT64 kBentStart = 960, kBentEnd = 960 + 710;
// The glide joins two notes, so it has three ticks: the first note's start, the second's start and
// the second's end, 3350.
constexpr INT64 kGlideStart = 1920, kSecondStart = 2880, kGlideEnd = 2880 + 470;

// One event of a file, as both readers give it: notes paired with their
// length, bends as 0..16383, metas only of type 0x7F (data with the type byte).
struct FileEvent {
    int track;
    // One of "note", "bend", "control", "program" and "meta7f"; the importer path below must spell
    // them as read_midi.py prints them, or the two readers never compare equal.
    std::string kind;
    INT64 tick;
    // Counted from 0; -1 for metas, which belong to no channel.
    int channel;
    // Number and velocity of a note, controller and value of a control change. A bend or a program
    // has its one value in a, with b at 0.
    int a, b;
    // In ticks, and 0 for anything but a note.
    INT64 duration;
    // Hex digits for a meta, "-" otherwise. It may not be empty, because the text form is read
    // back token by token and a missing field would shift the ones after it.
    std::string data;
    // Compares the members in the order they are declared, so events sort by track, then kind,
    // then tick. This also brings ==, and it is the order that sorted() and minus() share.
    auto operator<=>(const FileEvent&) const = default;
};
using Events = std::vector<FileEvent>;

// Lets gtest print an event readably when an expectation on Events fails.
std::ostream& operator<<(std::ostream& out, const FileEvent& e) {
    return out << e.track << ' ' << e.kind << ' ' << e.tick << " ch " << e.channel << ' ' << e.a << ' ' << e.b << ' '
               << e.duration << ' ' << e.data;
}

std::string hex(const BYTE* bytes, std::size_t length) {
    std::string out;
    // Two digits and the terminating zero that snprintf writes.
    char two[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

Events sorted(Events events) {
    std::sort(events.begin(), events.end());
    return events;
}

// Loads the file into a host of its own, so the fixture's host stays untouched, and flattens
// tracks, blocks and events into one sorted list. A failed load is reported, but the function
// still returns what the host holds.
Events readWithImporter(const std::string& path) {
    SeqHost host;
    std::string error;
    EXPECT_TRUE(lyra::host::loadMidiFile(host, path, &error)) << error;
    Events out;
    const auto& tracks = host.song().tracks();
    for (std::size_t t = 0; t < tracks.size(); ++t)
        for (const auto& block : tracks[t]->blocks)
            for (const auto& [key, e] : block->events) {
                // An event without a channel of its own plays on its track's channel, which is
                // what ends up in the file and what mido sees.
                const int channel = e.channel != lyra::host::kNoChannel ? e.channel : tracks[t]->props.channel;
                FileEvent f{static_cast<int>(t), "", key.time, channel, e.data1, e.data2, 0, "-"};
                if (e.kind == SEQEV_NOTE) {
                    f.kind = "note";
                    f.duration = e.value;
                } else if (e.kind == SEQEV_PITCHBEND) {
                    // Joins the two 7-bit halves, data2 being the high one: 0 and 64 give 64 * 128
                    // = 8192, the centre; 127 and 127 give 16383.
                    f = {f.track, "bend", f.tick, channel, e.data2 * 128 + e.data1, 0, 0, "-"};
                } else if (e.kind == SEQEV_CONTROL) {
                    f.kind = "control";
                } else if (e.kind == SEQEV_PROGRAM) {
                    f = {f.track, "program", f.tick, channel, e.data1, 0, 0, "-"};
                } else if (e.kind == SEQEV_META && e.dataLength() >= 1 && e.bytes[0] == 0x7F) {
                    // The length is tested before bytes[0] is read. The type byte stays in the
                    // data, so the text begins with "7f".
                    f = {f.track, "meta7f", f.tick, -1, 0, 0, 0, hex(e.bytes.get(), e.dataLength())};
                } else {
                    // Other kinds are left out of the list, so the comparisons say nothing about
                    // them.
                    continue;
                }
                out.push_back(f);
            }
    return sorted(out);
}

Events readWithMido(const std::string& path) {
    const std::string command = "/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/e2e/read_midi.py '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // Not an ASSERT, which would need a function returning void; hence the separate test for null
    // before the pipe is read.
    EXPECT_NE(pipe, nullptr);
    Events out;
    if (!pipe)
        return out;
    std::string text;
    char buffer[4096];
    // The output is read to its end before pclose, so the script is never cut off while writing.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << "mido could not read " << path;
    std::istringstream lines(text);
    FileEvent e;
    // Stops at the end or at the first field that doesn't parse; events read up to then are kept.
    while (lines >> e.track >> e.kind >> e.tick >> e.channel >> e.a >> e.b >> e.duration >> e.data)
        out.push_back(e);
    return sorted(out);
}

// Events of a that b does not have (as multisets).
Events minus(const Events& a, const Events& b) {
    Events out;
    // Both lists must already be in operator<=> order, which the readers guarantee, and the result
    // keeps that order. Equal events are counted: two in a against one in b leave one.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// The session on the demo song, saved.
class PalettesSession : public ::testing::Test {
protected:
    // Takes the snapshot and the exported bytes before a session can change the song; the undo
    // test compares against both. If loading fails, gtest skips the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(lyra::host::loadMidiFile(host, kDemo, &error)) << error;
        original = lyra::host::snapshot(host.song());
        originalBytes = lyra::host::exportMidi(host.song());
        options.moduleFolder = LYRA_BIN_DIR "/";
    }

    // A failed ASSERT leaves only this function, not the test that called it, so tests that read
    // the saved file also check that it gave events.
    void runAndSave() {
        std::string error;
        ASSERT_TRUE(lyra::palettes::runSession(host, options, &report, &error)) << error;
        ASSERT_TRUE(lyra::host::saveMidiFile(host.song(), out, &error)) << error;
    }

    lyra::test::ScratchDir scratch{"lyra-e2e"};
    // Initialised from scratch, so it has to be declared after it.
    const std::string out = (scratch / "out.mid").string();
    SeqHost host;
    lyra::host::SongSnapshot original;
    std::vector<BYTE> originalBytes;
    lyra::palettes::SessionOptions options;
    lyra::palettes::SessionReport report;
};

// ---- what the file holds --------------------------------------------------------------

std::set<int> pitchClasses(const Events& notes) {
    // Drops octaves and doubled notes: 69, 64, 60, 57 and 52 become 9, 4 and 0, which is A, E and
    // C.
    std::set<int> classes;
    for (const FileEvent& n : notes)
        classes.insert(n.a % 12);
    return classes;
}

// Moves the wanted events out of the list and returns them. Each check takes what it has accounted
// for, so whatever remains at the end is something the session should not have done.
Events take(Events& from, const auto& wanted) {
    Events taken;
    // The partition puts the events to keep first and the wanted ones last, keep being the border.
    // It must be the stable one: callers compare the taken events with lists in sorted order.
    auto keep = std::stable_partition(from.begin(), from.end(), [&](const FileEvent& e) { return !wanted(e); });
    taken.assign(keep, from.end());
    from.erase(keep, from.end());
    return taken;
}

void expectChords(Events& added) {
    struct Chord {
        const char* name;
        INT64 tick;
        std::set<int> classes;
    };
    // A quarter apart (the note palette's value), each sounding 90 % of it.
    for (const Chord& c : {Chord{"A m", kAfterLastBar, {9, 0, 4}}, Chord{"E 7", kAfterLastBar + 480, {4, 8, 11, 2}}}) {
        SCOPED_TRACE(c.name);
        const Events notes =
            take(added, [&](const FileEvent& e) { return e.track == kGuitar && e.kind == "note" && e.tick == c.tick; });
        // Five notes for three or four pitch classes, since some strings double a note in another
        // octave.
        EXPECT_EQ(notes.size(), 5u) << "the Hi voicing sounds five strings";
        EXPECT_EQ(pitchClasses(notes), c.classes);
        for (const FileEvent& n : notes) {
            EXPECT_EQ(n.channel, kGuitarChannel);
            // 90 % of 480 ticks.
            EXPECT_EQ(n.duration, 432);
            EXPECT_EQ(n.b, 88);
        }
    }
    // The chord names: A m in sharps with the first chord, C Maj alone two
    // quarters later, none for E 7.
    const Events names = take(added, [](const FileEvent& e) { return e.kind == "meta7f"; });
    // Compares whole lists, so a third name, such as one at E 7's tick, would fail here.
    EXPECT_EQ(names, (Events{{0, "meta7f", kAfterLastBar, -1, 0, 0, 0, "7f437b0136087f7f"},
                             {0, "meta7f", kAfterLastBar + 960, -1, 0, 0, 0, "7f437b0131007f7f"}}));
}

std::vector<int> values(const Events& bends) {
    std::vector<int> v;
    for (const FileEvent& b : bends)
        v.push_back(b.a);
    return v;
}

void expectBendOverNote(Events& added) {
    // The window ends at 1670, before the glide starts at 1920, so the glide's bends stay in the
    // list for expectGlide.
    const Events bends = take(added, [](const FileEvent& e) {
        return e.track == kMelody && e.kind == "bend" && e.tick >= kBentStart && e.tick <= kBentEnd;
    });
    // Start, top and return need at least three bends; this also keeps front, back and pop_back
    // below on a list that has elements.
    ASSERT_GE(bends.size(), 3u);
    for (const FileEvent& b : bends)
        EXPECT_EQ(b.channel, kMelodyChannel);
    std::vector<int> v = values(bends);
    // A whole step up (16383 at the track's range of 2) from the note start,
    // back to the centre before the note ends.
    EXPECT_EQ(bends.front().tick, kBentStart);
    EXPECT_EQ(v.front(), 8192);
    EXPECT_EQ(v.back(), 8192);
    // The last bend is the return to the centre. Without it the rest must rise, ending at the top.
    v.pop_back();
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << "the bend only rises";
    EXPECT_EQ(v.back(), 16383);
    EXPECT_LT(bends.back().tick, kBentEnd);
}

void expectGlide(Events& added, Events& removed) {
    // The two notes became one from the first's start to the second's end.
    EXPECT_EQ(removed, (Events{{kMelody, "note", kGlideStart, kMelodyChannel, 69, 96, 950, "-"},
                               {kMelody, "note", kSecondStart, kMelodyChannel, 67, 96, 470, "-"}}));
    // Accounted for, so the final check in expectTheSession expects an empty list.
    removed.clear();
    const Events merged = take(added, [](const FileEvent& e) { return e.track == kMelody && e.kind == "note"; });
    // One note of 3350 - 1920 = 1430 ticks, with the first note's pitch; it also covers the ten
    // ticks between the old notes.
    EXPECT_EQ(merged, (Events{{kMelody, "note", kGlideStart, kMelodyChannel, 69, 96, kGlideEnd - kGlideStart, "-"}}));

    const Events bends = take(added, [](const FileEvent& e) {
        return e.track == kMelody && e.kind == "bend" && e.tick >= kGlideStart && e.tick <= kGlideEnd;
    });
    ASSERT_GE(bends.size(), 3u);
    std::vector<int> v = values(bends);
    // Down a whole step at a range of 12, then back to the centre as the
    // merged note ends.
    EXPECT_EQ(bends.front().tick, kGlideStart);
    EXPECT_EQ(v.front(), 8192);
    EXPECT_EQ(bends.back().tick, kGlideEnd);
    EXPECT_EQ(v.back(), 8192);
    v.pop_back();
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend())) << "the glide only falls";
    // An octave down would use all 8192 steps below the centre, so two semitones of twelve use
    // 8192 * 2 / 12 = 1365, giving 6827. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(v.back(), 8192 - 8192 * 2 / 12, 1);
    // The last bend is the return to the centre, so the one before it is where the glide arrives.
    EXPECT_LT(bends[bends.size() - 2].tick, kSecondStart) << "the glide arrives by the second note";

    // The range is an octave for the glide (RPN 0: controllers 101 and 100
    // at 0, data entry 6) and the track's 2 again after it.
    const Events controls = take(added, [](const FileEvent& e) { return e.track == kMelody && e.kind == "control"; });
    // True if the controllers between the two ticks, both included, are exactly these three. A
    // multiset ignores their order, which sorting has already lost for equal ticks, but still
    // notices a duplicate.
    const auto rpn = [&](int range, INT64 from, INT64 to) {
        std::multiset<std::pair<int, int>> set;
        for (const FileEvent& c : controls)
            if (c.tick >= from && c.tick <= to)
                set.emplace(c.a, c.b);
        return set == std::multiset<std::pair<int, int>>{{101, 0}, {100, 0}, {6, range}};
    };
    // Two groups of three; with the two checks below, no controller can lie outside their windows.
    EXPECT_EQ(controls.size(), 6u);
    EXPECT_TRUE(rpn(12, kGlideStart, kGlideStart));
    // The range may be restored up to 60 ticks after the merged note ends.
    EXPECT_TRUE(rpn(2, kGlideEnd, kGlideEnd + 60));
}

// Reduces the two songs to what was added and what was removed, then lets each check take its
// share. Both songs must come from the same reader.
void expectTheSession(const Events& song, const Events& result) {
    Events added = minus(result, song);
    Events removed = minus(song, result);
    expectChords(added);
    expectBendOverNote(added);
    expectGlide(added, removed);
    EXPECT_EQ(added, Events{}) << "nothing else was added";
    EXPECT_EQ(removed, Events{}) << "nothing else was removed";
}

TEST_F(PalettesSession, TheSavedSongHoldsEachStepAndOtherwiseTheOriginal) {
    runAndSave();
    EXPECT_EQ(report.chordStart, kAfterLastBar);
    const Events song = readWithImporter(kDemo);
    const Events result = readWithImporter(out);
    ASSERT_FALSE(result.empty());
    expectTheSession(song, result);
}

TEST_F(PalettesSession, MidoReadsTheSameSong) {
    runAndSave();
    const Events result = readWithMido(out);
    // Without this, two failed reads would compare equal as empty lists.
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result, readWithImporter(out)) << "mido and our importer disagree";
    expectTheSession(readWithMido(kDemo), result);
}

TEST_F(PalettesSession, EachStepIsOneNamedUndoStepAndUndoingAllRestoresTheSong) {
    // Taken before the session, so anything it fails to give back shows as a difference.
    const lyra::host::HostCounters before = host.counters();
    runAndSave();
    EXPECT_EQ(host.counters(), before) << "the palettes left memory, references, locks or groups on the host";
    // Oldest first: three steps from the chords, then the bend and the glide.
    const std::vector<std::u16string> steps = {u"イベント挿入", u"イベント挿入", u"イベント挿入", u"Insert Pitch Bend",
                                               u"Insert Pitch Bend"};
    EXPECT_EQ(report.undoSteps, steps);
    // Must hold before the loop, which undoes exactly one step per name.
    ASSERT_EQ(host.undoDepth(), steps.size());
    EXPECT_GT(report.monitorMessages, 0u) << "the audition sounded";
    // Backwards, because the newest step is undone first.
    for (auto name = steps.rbegin(); name != steps.rend(); ++name) {
        EXPECT_EQ(host.undoName(false), *name);
        ASSERT_EQ(host.undo(), S_OK);
    }
    // The selection is the user's, not part of the song's history: the
    // session selected the notes it worked on.
    lyra::host::SongSnapshot now = lyra::host::snapshot(host.song());
    // Clears the flag in both copies, so that only the song's content is compared.
    for (auto* s : {&now, &original})
        for (auto& track : s->tracks)
            for (auto& block : track.blocks)
                for (auto& event : block.events)
                    event.event.selected = false;
    EXPECT_EQ(lyra::host::describeDifference(original, now), "");
    EXPECT_EQ(lyra::host::exportMidi(host.song()), originalBytes);
}

// ---- failures ---------------------------------------------------------------------------

struct FailureCase {
    const char* what;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*prepare)(SeqHost&, lyra::palettes::SessionOptions&);
    const char* message; // part of the error
};

// Adds only the parameter interface, because PalettesSession already brings ::testing::Test and
// its SetUp.
class SessionFailures : public PalettesSession, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SessionFailures, NameTheStepThatFailed) {
    const FailureCase& c = GetParam();
    // Runs after SetUp, so each case spoils one thing in an otherwise working setup.
    c.prepare(host, options);
    std::string error;
    EXPECT_FALSE(lyra::palettes::runSession(host, options, &report, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SessionFailures,
    ::testing::Values(
        FailureCase{"empty song", [](SeqHost& h, auto&) { h.newSong(); }, "chords: the song has no guitar track"},
        FailureCase{"no curve library", [](SeqHost&, auto& o) { o.moduleFolder = "/nonexistent/"; },
                    "bends: no curve category \"Bend Up\""},
        FailureCase{"unknown curve", [](SeqHost&, auto& o) { o.glideFile = "Nope.mid"; },
                    "bends: no curve \"Nope.mid\" in category \"Glide\""},
        FailureCase{"no module folder", [](SeqHost&, auto& o) { o.moduleFolder.clear(); }, "bends: no curve"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in these names: "empty song" becomes
        // "empty_song".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// ---- the program ------------------------------------------------------------------------

int runProgram(const std::string& arguments, std::string* output) {
    // Error output joins the normal output, so tests can look for messages and the usage text in
    // one string.
    const std::string command = LYRA_BIN_DIR "/lyra-palettes " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output->append(buffer, n);
    const int status = pclose(pipe);
    // The exit code, or -1 if the program did not exit normally, a value no exit code can take.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty vector.
std::vector<BYTE> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PalettesSession, TheProgramSavesWhatTheSessionMakesAndSaysWhatItDid) {
    runAndSave();
    const std::string programOut = (scratch / "program.mid").string();
    std::string output;
    ASSERT_EQ(runProgram("'" + kDemo + "' '" + programOut + "'", &output), 0) << output;
    // Byte for byte the same as the session run inside the test.
    EXPECT_EQ(fileBytes(programOut), fileBytes(out));
    for (const char* line : {"chord A m Hi at tick 15360", "chord E 7 Hi at tick 15840", "chord C Maj Hi at tick 16320",
                             "undo step \"イベント挿入\"", "undo step \"Insert Pitch Bend\"", "saved: "})
        EXPECT_NE(output.find(line), std::string::npos) << line << " missing in\n" << output;
}

// Little-endian fields of a WAV file, 0 past its end.
DWORD le(const std::vector<BYTE>& b, std::size_t at, int bytes) {
    DWORD v = 0;
    // Starts at the highest byte: 10 27 in hex gives 0x2710, that is 10000.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}

TEST_F(PalettesSession, TheProgramRendersTheWholeSessionToSound) {
    if (!std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2"))
        GTEST_SKIP() << "no sound font";
    const std::string wav = (scratch / "out.wav").string();
    std::string output;
    ASSERT_EQ(runProgram("'" + kDemo + "' '" + out + "' --wav '" + wav + "'", &output), 0) << output;
    const std::vector<BYTE> b = fileBytes(wav);
    ASSERT_GE(b.size(), 44u);
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // Walk the chunks to the format and the samples.
    DWORD rate = 0, blockAlign = 0;
    std::size_t data = 0, dataLength = 0;
    // A chunk is a four-byte id, a four-byte length and the content, padded to an even size:
    // length 5 moves on by 8 + 5 + 1 = 14. The condition makes sure a whole header is left to
    // read.
    for (std::size_t at = 12; at + 8 <= b.size(); at += 8 + le(b, at + 4, 4) + (le(b, at + 4, 4) & 1)) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's header: the rate is 4 bytes into the content, the
            // block size 12.
            rate = le(b, at + 12, 4);
            blockAlign = le(b, at + 20, 2);
        } else if (id == "data") {
            data = at + 8;
            // Limited to the bytes really present, so positions checked against data + dataLength
            // stay inside the file.
            dataLength = std::min<std::size_t>(le(b, at + 4, 4), b.size() - data);
        }
    }
    ASSERT_GT(rate, 0u);
    ASSERT_GT(blockAlign, 0u);
    // The chords at the end sound: the song runs to the last chord's end
    // (tick 15840 + 432 at 120 a minute: 16.95 s).
    const double seconds = static_cast<double>(dataLength) / blockAlign / rate;
    EXPECT_GT(seconds, 16.95);
    // E 7 starts at tick 15840, or 16.5 s, so this is a tenth of a second into it. Truncating to
    // whole frames before multiplying keeps the position on a frame border.
    const std::size_t lastChord = data + static_cast<std::size_t>(16.6 * rate) * blockAlign;
    // The tenth of a second examined next must lie within the samples.
    ASSERT_LT(lastChord + rate / 10 * blockAlign, data + dataLength);
    EXPECT_TRUE(std::any_of(b.begin() + static_cast<std::ptrdiff_t>(lastChord),
                            b.begin() + static_cast<std::ptrdiff_t>(lastChord + rate / 10 * blockAlign),
                            [](BYTE s) { return s != 0; }))
        << "silence where E 7 sounds";
}

TEST_F(PalettesSession, TheProgramFailsWithAMessage) {
    std::string output;
    EXPECT_EQ(runProgram("'" + (scratch / "missing.mid").string() + "' '" + out + "'", &output), 1);
    EXPECT_NE(output.find("lyra-palettes: "), std::string::npos) << output;
    // A failed run leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
    // runProgram appends, so the first run's text must go before the second is checked.
    output.clear();
    // Wrong arguments exit with 2, a failed session with 1.
    EXPECT_EQ(runProgram("only-one.mid", &output), 2);
    EXPECT_NE(output.find("usage: lyra-palettes"), std::string::npos);
}

} // namespace
