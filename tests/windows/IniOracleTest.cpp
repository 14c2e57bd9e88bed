// The INI tables the stand-in is tested with, run against the system's own
// functions: where the two backends disagree, one of them is wrong.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/registry/IniCases.h"
#include "support/ScratchDir.h"

using namespace lyra::test;

namespace {

class IniOracle : public ::testing::Test {
protected:
    void write(const char* text) {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string read() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string get(const char* section, const char* key, const char* fallback, DWORD size) {
        std::string buffer(size, '\x7f');
        const DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, file_.c_str());
        EXPECT_EQ(buffer[n], '\0');
        return buffer.substr(0, n);
    }

    lyra::test::ScratchDir scratch_{"ini"};
    const std::filesystem::path dir_ = scratch_.path();
    const std::string file_ = scratch_.file("User.CHD");
};

TEST_F(IniOracle, ReadsValues) {
    for (const IniReadCase& c : kIniReadCases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        EXPECT_EQ(get(c.section, c.key, c.fallback, c.size), c.expected);
    }
}

// Where Wine's answer differs from the table and why the table stands. Each
// entry is checked, so a Wine that changes shows up here.
struct ListDifference {
    DWORD size;
    std::string wine;
    DWORD wineReturned;
    const char* why;
};
const ListDifference kListDifferences[] = {
    // The file has [Root0] and later [root0]. Names are compared without
    // case everywhere else, so the stand-in lists that section once; Wine
    // lists it twice, and a caller enumerating sections would visit it twice.
    {64, std::string("Root0\0Root1\0root0\0\0", 19), 18, "one section, named twice"},
    // A list cut short ends with two terminators, as the documentation of
    // GetPrivateProfileString says; Wine writes one and leaves the last byte.
    {10, std::string("Root0\0Ro\0\x7f", 10), 8, "a cut list ends with two terminators"},
    {7, std::string("Root0\0\x7f", 7), 5, "a cut list ends with two terminators"},
    {6, std::string("Root\0\x7f", 6), 4, "a cut list ends with two terminators"},
};

TEST_F(IniOracle, ListsSectionAndKeyNames) {
    write(kIniListFile);
    for (const IniListCase& c : kIniListCases) {
        SCOPED_TRACE(std::string(c.section ? c.section : "(sections)") + " size " + std::to_string(c.size));
        std::string expected = c.expected;
        DWORD returned = c.returned;
        for (const ListDifference& d : kListDifferences)
            if (!c.section && d.size == c.size) {
                SCOPED_TRACE(d.why);
                expected = d.wine;
                returned = d.wineReturned;
            }
        std::string buffer(c.size, '\x7f');
        EXPECT_EQ(GetPrivateProfileStringA(c.section, nullptr, "", buffer.data(), c.size, file_.c_str()), returned);
        EXPECT_EQ(buffer.substr(0, expected.size()), expected);
    }
}

TEST_F(IniOracle, ReadsIntegers) {
    write(kIniIntFile);
    for (const IniIntCase& c : kIniIntCases)
        EXPECT_EQ(GetPrivateProfileIntA("S", c.key, 42, file_.c_str()), c.expected) << c.key;
}

// Wine rewrites the whole file from what it parsed, where the stand-in
// changes only the written line: the texts differ, but every value reads back
// the same through the API, which is all the API promises. Checked so.
const char* const kLayoutDifferences[] = {
    "; head\n[A]\nx=1\n; note\ny=2\n\n[B]\nz=3\n", // Wine drops blank lines
    "[A]\nx=1\n\n[B]\n",                           //
    "[A]\n; only a comment\n[B]\n",                // Wine adds after the comment
    "[A]\n",                                       // Wine keeps a blank of the key, drops the value's
};

// Every section's every key, as the API reads them from FILE.
std::string valuesThroughApi(const std::string& file) {
    std::string out;
    char sections[4096];
    const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, file.c_str());
    for (const char* s = sections; s < sections + n && *s; s += std::strlen(s) + 1) {
        char keys[4096];
        const DWORD k = GetPrivateProfileStringA(s, nullptr, "", keys, sizeof keys, file.c_str());
        for (const char* key = keys; key < keys + k && *key; key += std::strlen(key) + 1) {
            char value[256];
            GetPrivateProfileStringA(s, key, "", value, sizeof value, file.c_str());
            out += std::string(s) + "/" + key + "=" + value + "\n";
        }
    }
    return out;
}

TEST_F(IniOracle, WritesChangeOnlyTheirOwnLine) {
    const std::string reference = (dir_ / "Reference.ini").string();
    for (const IniWriteCase& c : kIniWriteCases) {
        SCOPED_TRACE(c.before ? c.before : "(no file)");
        std::filesystem::remove(file_);
        if (c.before)
            write(c.before);
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file_.c_str()));
        const bool layoutDiffers = c.before && std::any_of(std::begin(kLayoutDifferences), std::end(kLayoutDifferences),
                                                           [&](const char* b) { return std::string(b) == c.before; });
        if (!layoutDiffers) {
            EXPECT_EQ(read(), c.after);
            continue;
        }
        EXPECT_NE(read(), c.after) << "Wine now writes what the stand-in writes: drop the case from the list";
        std::ofstream(reference, std::ios::binary | std::ios::trunc) << c.after;
        EXPECT_EQ(valuesThroughApi(file_), valuesThroughApi(reference));
    }
}

} // namespace
