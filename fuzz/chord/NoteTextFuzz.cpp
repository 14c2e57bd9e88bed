// The setup dialog's note parser over arbitrary typed text: it never reads
// outside the text, answers only notes a name and octave can reach, and every
// note it answers within the MIDI range reads back from its own text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chord/setup/NoteText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto note = strumline::ParseNoteText(text);
    if (!note) {
        return 0;
    }
    if (*note < 0 || *note > 131) {
        std::abort();
    }
    if (*note <= 127 && strumline::ParseNoteText(strumline::NoteText(*note)) != note) {
        std::abort();
    }
    return 0;
}
