/*
 * Compares CSmfReader with an independent MIDI writer. A Python script writes curve files into a
 * scratch folder and prints the records it expects; each file is then read back and its records,
 * printed in the same text form, must match.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bend/curve/CSmfReader.h"
#include "bend/support/SmfBytes.h"

namespace {

using slurline::CPos1;
using slurline::CPosList1;

// A stream opened by popen has to be closed with pclose, which also waits for the child process.
struct PipeCloser {
    void operator()(std::FILE* f) const { pclose(f); }
};

// Returns what the command prints. If the pipe can't be opened the result is empty, and the
// caller's check for two files then fails.
std::string run(const std::string& command) {
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    std::string out;
    if (!pipe)
        return out;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

// Files written by an independent writer read as that writer's own reading
// of them says, at two resolutions.
TEST(MidoCurveTest, FilesWrittenByMidoReadTheSame) {
    for (DWORD resolution : {480u, 960u, 120u}) {
        const bendtest::ScratchDir folder{"mido-curve"};
        const std::string output = run("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/bend/curve/write_curves.py " +
                                       folder.string() + " " + std::to_string(resolution));
        std::map<std::string, std::string> expected;
        std::istringstream lines(output);
        std::string line;
        std::string current;
        // A "file " line starts a section, and the lines after it are collected under that name
        // until the next one.
        while (std::getline(lines, line)) {
            if (line.rfind("file ", 0) == 0)
                current = line.substr(5);
            else
                expected[current] += line + "\n";
        }
        ASSERT_EQ(expected.size(), 2u) << output;

        for (const auto& [name, records] : expected) {
            CPosList1 list;
            slurline::CSmfReader reader(resolution);
            ASSERT_TRUE(reader.ReadFile((folder / name).c_str(), &list)) << name;
            std::string found;
            POSITION p = list.GetHeadPosition();
            CPos1* r = nullptr;
            // Kind, two data bytes and loaded time per line, which must agree with the script's
            // output character for character.
            while (list.GetNext(&p, &r))
                found += std::to_string(r->m_kind) + " " + std::to_string(r->m_data[0]) + " " +
                         std::to_string(r->m_data[1]) + " " + std::to_string(r->m_loadedTime) + "\n";
            EXPECT_EQ(found, records) << name << " at " << resolution;
        }
    }
}

} // namespace
