/*
 * Turns note numbers into text such as "C3(60)" and typed text back into numbers. Both directions
 * use the same two tables, where a note is its name's index plus 12 times its octave's index: "3"
 * is at index 5, so C3 is 0 + 60. ParseNoteText tries plain digits first, then cuts the text at a
 * bracket and matches name and octave; the number inside the bracket is not read.
 */
#include "chord/setup/NoteText.h"

#include <array>
#include <cstdio>

namespace strumline {
namespace {

constexpr std::array<std::string_view, 12> kNoteNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
};
constexpr std::array<std::string_view, 12> kOctaves = {
    "-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
};
// Only "-2" .. "8" are accepted when typed.
constexpr size_t kTypedOctaves = 11;

constexpr size_t kMaxDigits = 3;
constexpr size_t kMinText = 2;
constexpr size_t kMaxText = 9;
// The longest name with octave, "C#-2", has four characters, so its bracket stands at index 4.
constexpr size_t kLastBracket = 4;

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares the first count characters of text (padded with terminators)
// with name the way a multibyte case-insensitive n-compare does: ASCII
// letters fold, and a shorter side ends at its terminator.
bool PrefixEquals(std::string_view text, std::string_view name, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char a = i < text.size() ? text[i] : '\0';
        const char b = i < name.size() ? name[i] : '\0';
        if (FoldCase(a) != FoldCase(b)) {
            return false;
        }
        if (a == '\0') {
            return true;
        }
    }
    return true;
}

// With count 1 "C#" would fit as well as "C", but the natural comes first in the table and wins.
std::optional<int> MatchName(std::string_view text, size_t count) {
    for (size_t i = 0; i < kNoteNames.size(); ++i) {
        if (PrefixEquals(text, kNoteNames[i], count)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace

std::string NoteText(int note) {
    // Covers negative numbers as well, before they could index the tables.
    if (note < 0 || note >= static_cast<int>(kNoteNames.size() * kOctaves.size())) {
        return "--";
    }
    const std::string_view name = kNoteNames[static_cast<size_t>(note % 12)];
    const std::string_view octave = kOctaves[static_cast<size_t>(note / 12)];
    char text[16];
    std::snprintf(text, sizeof text, "%.*s%.*s(%d)", static_cast<int>(name.size()), name.data(),
                  static_cast<int>(octave.size()), octave.data(), note);
    return text;
}

std::optional<int> ParseNoteText(std::string_view text) {
    if (!text.empty() && text.size() <= kMaxDigits && text.find_first_not_of("0123456789") == std::string_view::npos) {
        int value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
        }
        // "200" isn't rejected here: it goes on to the name match, where no name starts with a
        // digit.
        if (value < 128) {
            return value;
        }
    }
    if (text.size() < kMinText || text.size() > kMaxText) {
        return std::nullopt;
    }
    if (const size_t bracket = text.find('('); bracket != std::string_view::npos) {
        if (bracket > kLastBracket) {
            return std::nullopt;
        }
        text = text.substr(0, bracket);
    }
    // Two characters first, so that "C#3" is C# with octave 3, giving 61; "C3" fails here and is
    // matched by its one letter, giving 60.
    std::optional<int> name = MatchName(text, 2);
    std::string_view octave;
    if (name) {
        if (text.size() <= 2) {
            return std::nullopt; // a name with nothing after it
        }
        octave = text.substr(2);
    } else {
        name = MatchName(text, 1);
        if (!name) {
            return std::nullopt;
        }
        octave = text.substr(1);
    }
    for (size_t o = 0; o < kTypedOctaves; ++o) {
        if (octave == kOctaves[o]) {
            return *name + 12 * static_cast<int>(o);
        }
    }
    return std::nullopt;
}

} // namespace strumline
