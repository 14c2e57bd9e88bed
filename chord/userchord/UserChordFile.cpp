/*
 * Carries the custom voicing table between a Fretboard and an initialization file, one key per
 * root and type. Reading goes key by key through ParseVoicingValue into SetCustomNote, and writing
 * goes from CustomNote through FormatVoicingValue. The two value functions rely on a comma after
 * each note, the last one included.
 */
#include "chord/userchord/UserChordFile.h"

#include <algorithm>
#include <climits>

#include "framework/text/LeadingNumber.h"
#include "platform/registry/IniFile.h"

namespace strumline {
namespace {

// The reader's buffer: 31 characters and the terminator.
constexpr DWORD kValueBuffer = 32;

std::string SectionName(BYTE root) { return "Root" + std::to_string(root); }
std::string KeyName(BYTE type) { return "Type" + std::to_string(type); }

// The C library's text-to-integer conversion, saturating where it would
// overflow instead of leaving the result undefined.
int TextToInt(std::string_view text) {
    return static_cast<int>(std::clamp<long long>(lyra::LeadingNumber(text), INT_MIN, INT_MAX));
}

} // namespace

Voicing ParseVoicingValue(std::string_view value) {
    Voicing notes{};
    for (BYTE s = 0; s < kStringCount; ++s) {
        const size_t comma = value.find(',');
        // "67,64" gives 67 and five muted strings, as the 64 has no comma after it.
        if (comma == std::string_view::npos || comma == 0) {
            notes[s] = kMutedNote; // the text stays: every later string is muted too
            continue;
        }
        // Only the low 8 bits stay: 300 becomes 44 and -1 becomes 255.
        notes[s] = static_cast<BYTE>(static_cast<unsigned>(TextToInt(value.substr(0, comma))) & 0xFF);
        value.remove_prefix(comma + 1);
    }
    return notes;
}

std::string FormatVoicingValue(const Voicing& notes) {
    std::string value;
    for (BYTE note : notes) {
        value += std::to_string(note);
        value += ',';
    }
    return value;
}

void ReadUserChordFile(Fretboard& board, const std::string& path) {
    for (BYTE root = 0; root < kRootCount; ++root) {
        const std::string section = SectionName(root);
        for (BYTE type = 0; type < kTypeCount; ++type) {
            // Cleared for each key, so an empty path parses as empty text and mutes all six
            // strings. The longest value written, six three-digit notes with commas, takes 24 of
            // the 31 characters.
            char buffer[kValueBuffer] = {};
            if (!path.empty()) {
                GetPrivateProfileString(section.c_str(), KeyName(type).c_str(), "", buffer, kValueBuffer, path.c_str());
            }
            const Voicing notes = ParseVoicingValue(buffer);
            for (BYTE s = 0; s < kStringCount; ++s) {
                board.SetCustomNote(s, notes[s], root, type);
            }
        }
    }
}

BOOL WriteUserChordFile(const Fretboard& board, const std::string& path) {
    BOOL written = TRUE;
    for (BYTE root = 0; root < kRootCount; ++root) {
        const std::string section = SectionName(root);
        for (BYTE type = 0; type < kTypeCount; ++type) {
            Voicing notes{};
            for (BYTE s = 0; s < kStringCount; ++s) {
                notes[s] = board.CustomNote(s, root, type);
            }
            // A failure is remembered but doesn't end the loop; the remaining keys are still
            // tried.
            if (!WritePrivateProfileString(section.c_str(), KeyName(type).c_str(), FormatVoicingValue(notes).c_str(),
                                           path.c_str())) {
                written = FALSE;
            }
        }
    }
    return written;
}

bool HasUserChordExtension(std::string_view path) {
    // The search for the dot is limited to the file name, so a dot in a folder name doesn't count:
    // "a.CHD/song" has no extension.
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot + 1) == kUserChordExtension;
}

} // namespace strumline
