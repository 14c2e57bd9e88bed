#pragma once
// What the system's INI functions answer, as tables: the stand-in's tests and
// the Windows build's run against the real API (tests/windows) share them, so
// both backends are held to the same expectations.

#include <string>

#include "platform/win32/WinTypes.h"

namespace lyra::test {

// GetPrivateProfileString of SECTION/KEY from a file holding TEXT.
struct IniReadCase {
    const char* text;
    const char* section;
    const char* key;
    const char* fallback;
    DWORD size;
    const char* expected;
};
inline const IniReadCase kIniReadCases[] = {
    {"[Root0]\r\nType0=67,64,60,55,48,128,\r\n", "Root0", "Type0", "", 32, "67,64,60,55,48,128,"},
    {"[Root0]\nType0=1,\n", "Root0", "Type0", "", 32, "1,"},                             // LF lines
    {"[Root0]\nType0=1,\n", "rOOT0", "TYPE0", "", 32, "1,"},                             // any case
    {"  [ Root0 ]  junk\n\t Type0 \t=  1, 2,  \r\n", "Root0", "Type0", "", 32, "1, 2,"}, // blanks
    {"[S]\nk=\"  quoted  \"\n", "S", "k", "", 32, "  quoted  "},                         // one pair of quotes
    {"[S]\nk='x'\n", "S", "k", "", 32, "x"},                                             //
    {"[S]\nk=\"x'\n", "S", "k", "", 32, "\"x'"},                                         // quotes must match
    {"[S]\nk=a=b\n", "S", "k", "", 32, "a=b"},                                           // first "=" splits
    {"[S]\nk=abcdef\n", "S", "k", "", 4, "abc"},                                         // truncated
    {"[S]\nk=abcdef\n", "S", "k", "", 1, ""},                                            //
    {"[S]\nk=1\nk=2\n[S]\nk=3\n", "S", "k", "", 32, "1"},                                // first one counts
    {"[S]\nother=1\n", "S", "k", "fallback  ", 32, "fallback"},                          // default, trimmed
    {"[S]\nother=1\n", "S", "k", nullptr, 32, ""},                                       //
    {"[S]\nother=1\n", "S", "k", "abcdef", 3, "ab"},                                     // default truncated
    {"[T]\nk=1\n", "S", "k", "none", 32, "none"},                                        // no such section
    {"k=1\n[S]\n", "S", "k", "none", 32, "none"},                                        // key before sections
    {"[S]\n;k=1\nk\n", "S", "k", "none", 32, "none"},                                    // comment, no "="
    {"[S]\nk=\n", "S", "k", "none", 32, ""},                                             // empty value
    {"\xEF\xBB\xBF[S]\r\nk=v", "S", "k", "", 32, "v"},                                   // byte order mark
    {"[S]\nk=コード\n", "S", "k", "", 32, "コード"},                                     // UTF-8 bytes
};

// The names GetPrivateProfileString lists (a null section lists sections,
// a null key lists a section's keys) from kIniListFile, terminators included.
inline const char kIniListFile[] = "[Root0]\nType0=1\n type1 = 2\n[Root1]\n[root0]\nType9=3\n";
struct IniListCase {
    const char* section;
    DWORD size;
    std::string expected; // with the terminators
    DWORD returned;
};
inline const IniListCase kIniListCases[] = {
    {nullptr, 64, std::string("Root0\0Root1\0\0", 13), 12},
    {"ROOT0", 64, std::string("Type0\0type1\0\0", 13), 12},
    {"Root1", 64, std::string("\0", 1), 0},
    {"Nowhere", 64, std::string("\0", 1), 0},
    {nullptr, 10, std::string("Root0\0Ro\0\0", 10), 8}, // the last name is cut
    {nullptr, 7, std::string("Root0\0\0", 7), 5},
    {nullptr, 6, std::string("Root\0\0", 6), 4},
};

// GetPrivateProfileInt of section "S" of kIniIntFile with the default 42.
inline const char kIniIntFile[] = "[S]\na=300\nb= -5\nc=12abc\nd=abc\ne=+7\nf=\n";
struct IniIntCase {
    const char* key;
    UINT expected;
};
inline const IniIntCase kIniIntCases[] = {{"a", 300}, {"b", static_cast<UINT>(-5)},       {"c", 12},      {"d", 0},
                                          {"e", 7},   {"f", 42} /* empty: the default */, {"missing", 42}};

// WritePrivateProfileString into a file holding BEFORE (null: no file) leaves
// AFTER.
struct IniWriteCase {
    const char* before; // null: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};
inline const IniWriteCase kIniWriteCases[] = {
    {nullptr, "Root0", "Type0", "1,2,", "[Root0]\r\nType0=1,2,\r\n"},
    {"; head\n[A]\nx=1\n; note\ny=2\n\n[B]\nz=3\n", "A", "x", "9",
     "; head\r\n[A]\r\nx=9\r\n; note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
    {"[Root0]\n  Type0 = 1\n", "ROOT0", "type0", "2", "[Root0]\r\nType0=2\r\n"}, // keeps the name's case
    {"[A]\nx=1\n\n[B]\n", "A", "n", "5", "[A]\r\nx=1\r\nn=5\r\n\r\n[B]\r\n"},    // after the section's last key
    {"[A]\n; only a comment\n[B]\n", "A", "k", "v", "[A]\r\nk=v\r\n; only a comment\r\n[B]\r\n"},
    {"[A]\nx=1", "C", "k", "v", "[A]\r\nx=1\r\n[C]\r\nk=v\r\n"}, // new section at the end
    {"junk\n[A]\nnot a key\nx=1\n", "A", "x", "2", "junk\r\n[A]\r\nnot a key\r\nx=2\r\n"},
    {"[A]\nx=1\ny=2\n", "a", "X", nullptr, "[A]\r\ny=2\r\n"},              // null value deletes
    {"[A]\nx=1\n;c\n[B]\ny=2\n", "A", nullptr, nullptr, "[B]\r\ny=2\r\n"}, // null key deletes
    {"[A]\nx=1\n", "A", "y", nullptr, "[A]\nx=1\n"},                       // nothing to delete
    {"[A]\nx=1\n", "A", "x", "1", "[A]\nx=1\n"},                           // same value, no rewrite
    {"[A]\n", "A", " k ", "  v ", "[A]\r\nk=  v \r\n"},                    // value as given
    {"\xEF\xBB\xBF[A]\n", "A", "k", "v", "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
};

} // namespace lyra::test
