/*
 * Builds standard MIDI files byte by byte, lets CSmfReader read them and compares the records it
 * adds to a CPosList1 with the expected ones. read() gives each file a new list and reader, and
 * records() turns the list into tuples. The cases cover which events are kept, how file ticks are
 * converted to the wanted resolution, and where reading stops on bad input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "bend/curve/CSmfReader.h"
#include "bend/support/SmfBytes.h"
#include "core/host/SeqRecords.h"

namespace {

using bendtest::Bytes;
using bendtest::smf;
using slurline::CPos1;
using slurline::CPosList1;
using slurline::CSmfReader;

// kind, data 1, data 2, time.
using Record = std::tuple<DWORD, int, int, LONG>;

constexpr DWORD N = SEQEV_NOTE;
constexpr DWORD C = SEQEV_CONTROL;
constexpr DWORD B = SEQEV_PITCHBEND;

std::vector<Record> records(const CPosList1& list) {
    std::vector<Record> out;
    POSITION p = list.GetHeadPosition();
    CPos1* r = nullptr;
    while (list.GetNext(&p, &r)) {
        // The three times of a record must agree right after loading, so the tuple carries just
        // one. The duration stays 0 for notes too: note offs are not paired with their note on.
        EXPECT_EQ(r->m_loadedTime, r->m_committedTime);
        EXPECT_EQ(r->m_loadedTime, r->m_workingTime);
        EXPECT_EQ(r->m_duration, 0u);
        EXPECT_EQ(r->m_data[2], 0);
        out.emplace_back(r->m_kind, r->m_data[0], r->m_data[1], r->m_loadedTime);
    }
    return out;
}

struct Result {
    bool ok;
    std::vector<Record> records;
};

Result read(const Bytes& file, DWORD resolution = 480) {
    CPosList1 list;
    CSmfReader reader(resolution);
    const bool ok = reader.ReadData(file.data(), file.size(), &list) != FALSE;
    // The records are returned even when reading failed, so a test can check what was added before
    // the error.
    return {ok, records(list)};
}

TEST(CSmfReaderTest, KeepsNotesControlChangesAndBendsAndSkipsTheRest) {
    const Bytes track = {
        0x00, 0xC0, 0x05,                   // program change
        0x00, 0x90, 0x3C, 0x64,             // note on 60
        0x00, 0xFF, 0x03, 0x02, 'h',  'i',  // meta: track name
        0x10, 0xB0, 0x65, 0x00,             // CC 101 = 0
        0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, // system exclusive
        0x00, 0xF7, 0x01, 0x00,             // escape
        0x10, 0xE0, 0x00, 0x50,             // bend 0x2800
        0x00, 0xA0, 0x3C, 0x10,             // key pressure
        0x00, 0xD0, 0x20,                   // channel pressure
        0x10, 0x80, 0x3C, 0x00,             // note off
        0x00, 0x90, 0x3E, 0x00,             // note on with velocity 0: an off
        0x00, 0xFF, 0x2F, 0x00,             // end of track
    };
    const Result r = read(smf(480, track));
    EXPECT_TRUE(r.ok);
    // Times are sums of the deltas: the control change comes at 16 and the bend at 16 + 16 = 32.
    // The bend's bytes stay in file order, low seven bits first: 0x50 * 128 + 0x00 = 0x2800.
    EXPECT_EQ(r.records, (std::vector<Record>{{N, 60, 100, 0}, {C, 101, 0, 16}, {B, 0x00, 0x50, 32}}));
}

TEST(CSmfReaderTest, ConvertsTimesExactlyWithoutDrift) {
    struct Case {
        const char* name;
        unsigned division;
        DWORD resolution;
        Bytes deltas;
        std::vector<LONG> times;
    };
    // The expected times come from converting the running total, not each delta, and rounding
    // down. At 960 to 480 the totals 1, 2, 3, 4 give 0, 1, 1, 2. With division 3 and resolution
    // 1000 the third event lands on 1000, where three deltas rounded on their own would give 999.
    // 0xE728 is 59176, equal to that case's resolution, so 128 stays 128.
    const Case cases[] = {
        {"480 to 960 doubles", 480, 960, {0x00, 0x01, 0x81, 0x00}, {0, 2, 258}},
        {"960 to 480 carries the remainder", 960, 480, {0x01, 0x01, 0x01, 0x01}, {0, 1, 1, 2}},
        {"thirds never drift", 3, 1000, {0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, {333, 666, 1000, 1333, 1666, 2000}},
        {"four-byte delta", 1, 1, {0xFF, 0xFF, 0xFF, 0x7F}, {0x0FFFFFFF}},
        {"SMPTE division read as a number", 0xE728, 59176, {0x81, 0x00}, {128}},
    };
    for (const Case& c : cases) {
        Bytes track;
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            track.push_back(c.deltas[i]);
            // A byte with its top bit clear ends a delta time, so the bend goes in there; 0x81
            // 0x00 is a single delta of 128.
            if ((c.deltas[i] & 0x80) == 0)
                track.insert(track.end(), {0xE0, 0x00, 0x40});
        }
        const Result r = read(smf(c.division, track), c.resolution);
        EXPECT_TRUE(r.ok) << c.name;
        std::vector<LONG> times;
        for (const Record& rec : r.records)
            times.push_back(std::get<3>(rec));
        EXPECT_EQ(times, c.times) << c.name;
    }
}

TEST(CSmfReaderTest, RunningStatusSurvivesMetaAndSystemEvents) {
    const Bytes track = {
        0x00, 0x90, 0x3C, 0x40,      // note on 60
        0x00, 0x3E, 0x40,            // running status: note on 62
        0x00, 0xFF, 0x01, 0x01, 'x', // a meta event in between
        0x00, 0x40, 0x40,            // still note on: 64
        0x00, 0xF0, 0x01, 0xF7,      // a system exclusive in between
        0x00, 0x41, 0x00,            // note 65 off by velocity 0
        0x00, 0xB1, 0x07, 0x64,      // CC 7 on channel 2
        0x00, 0x0A, 0x40,            // running status: CC 10
    };
    const Result r = read(smf(480, track));
    EXPECT_TRUE(r.ok);
    // Note 65 with velocity 0 leaves no record. The channel isn't compared, so nothing here tells
    // channel 2 from channel 1.
    EXPECT_EQ(r.records,
              (std::vector<Record>{{N, 60, 64, 0}, {N, 62, 64, 0}, {N, 64, 64, 0}, {C, 7, 100, 0}, {C, 10, 64, 0}}));
}

TEST(CSmfReaderTest, RefusesWhatItCannotReadKeepingEarlierRecords) {
    const Bytes oneBend = {0x00, 0xE0, 0x00, 0x40};
    auto withHeaderByte = [&](std::size_t index, std::uint8_t value) {
        // Index 0 is the first letter of the header tag, and 14 the first of the track tag, after
        // the 14 bytes of the header chunk.
        Bytes b = smf(480, oneBend);
        b[index] = value;
        return b;
    };
    auto after = [&](Bytes tail) {
        // A good bend comes first, so a kept count of 1 shows that records read before the bad
        // event stay in the list.
        Bytes t = oneBend;
        t.insert(t.end(), tail.begin(), tail.end());
        return smf(480, t);
    };
    Bytes shortFile = smf(480, {});
    shortFile.pop_back();
    struct Case {
        const char* name;
        Bytes file;
        std::size_t kept;
        DWORD resolution = 480;
    };
    // In the case beyond 31 bits the high resolution causes the overflow: (2^28 - 1) * 0x7FFFFFFF
    // / 480 is about 1.2 * 10^15, while the first bend, at 0, still fits.
    const Case cases[] = {
        {"no header tag", withHeaderByte(0, 'X'), 0},
        {"format 1", smf(480, oneBend, 1, 1), 0},
        {"two tracks", smf(480, oneBend, 0, 2), 0},
        {"no track tag", withHeaderByte(14, 'X'), 0},
        {"division 0", smf(0, oneBend), 0},
        {"shorter than the headers", shortFile, 0},
        {"track length past the file's end", smf(480, oneBend, 0, 1, 5), 0},
        {"track length of 4 GB", smf(480, oneBend, 0, 1, 0xFFFFFFFF), 0},
        {"system message F1", after({0x00, 0xF1, 0x00}), 1},
        {"system message F8", after({0x00, 0xF8}), 1},
        {"event cut off", after({0x00, 0xB0, 0x07}), 1},
        {"delta time cut off", after({0x81}), 1},
        {"delta time of five bytes", after({0x81, 0x81, 0x81, 0x81, 0x00, 0xE0, 0x00, 0x40}), 1},
        {"meta length past the track", after({0x00, 0xFF, 0x01, 0x05, 'a'}), 1},
        {"meta type cut off", after({0x00, 0xFF}), 1},
        {"system exclusive past the track", after({0x00, 0xF0, 0x7F}), 1},
        {"time beyond 31 bits", after({0xFF, 0xFF, 0xFF, 0x7F, 0xE0, 0x00, 0x40}), 1, 0x7FFFFFFF},
        {"data byte without a status", smf(480, {0x00, 0x3C, 0x40}), 0},
    };
    for (const Case& c : cases) {
        const Result r = read(c.file, c.resolution);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.records.size(), c.kept) << c.name;
    }
}

TEST(CSmfReaderTest, ReadsOnlyTheDeclaredTrackAndAppends) {
    // Bytes after the declared track length are not events.
    Bytes file = smf(480, {0x00, 0xE0, 0x00, 0x40, 0x00, 0xF1}, 0, 1, 4);
    CPosList1 list;
    CPos1* earlier = nullptr;
    list.AddNew(&earlier);
    earlier->m_kind = SEQEV_NOTE;
    CSmfReader reader(480);
    EXPECT_TRUE(reader.ReadData(file.data(), file.size(), &list));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), earlier);

    const Result empty = read(smf(480, {}));
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.records.empty());
}

TEST(CSmfReaderTest, ReadsFilesByPathWithEitherSeparator) {
    const bendtest::ScratchDir folder{"smf-reader"};
    // The delta 0x60 is 96, one whole beat at division 96, so the second bend lands on 480.
    bendtest::writeFile(folder / "up.mid", smf(96, {0x00, 0xE0, 0x7F, 0x7F, 0x60, 0xE0, 0x00, 0x40}));
    std::string path = (folder / "up.mid").string();
    std::replace(path.begin(), path.end(), '/', '\\');
    CPosList1 list;
    CSmfReader reader(480);
    ASSERT_TRUE(reader.ReadFile(path.c_str(), &list));
    EXPECT_EQ(records(list), (std::vector<Record>{{B, 0x7F, 0x7F, 0}, {B, 0x00, 0x40, 480}}));

    CSmfReader missing(480);
    EXPECT_FALSE(missing.ReadFile((folder / "none.mid").c_str(), &list));
    CSmfReader folderPath(480);
    EXPECT_FALSE(folderPath.ReadFile(folder.path().c_str(), &list));
    EXPECT_EQ(list.GetCount(), 2);
}

} // namespace
