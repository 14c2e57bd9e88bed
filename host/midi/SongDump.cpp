/*
 * Renders a song as readable text. writeSongDump prints a line for the song, then goes through the
 * tracks, their blocks and the events of each block in stored order; dumpSong collects the same
 * text in a string. Ticks become bar, beat and tick through the song's tempo map. eventText
 * formats an event by its kind and leaves meta events to metaText, which shows those it cannot
 * decode as hex bytes. Channels are stored from 0 but printed from 1.
 */
#include "host/midi/SongDump.h"

#include <cstdio>
#include <iterator>
#include <sstream>

namespace lyra::host {

namespace {

// Bar 5, beat 2, tick 30 prints as "   5:2:030"; the padding keeps the columns straight up to bar
// 9999.
std::string position(const TempoMap& tm, INT64 ticks) {
    const MusicalPosition p = tm.ticksToPosition(ticks);
    char text[48];
    std::snprintf(text, sizeof text, "%4lld:%lld:%03lld", static_cast<long long>(p.bar), static_cast<long long>(p.beat),
                  static_cast<long long>(p.tick));
    return text;
}

// Shows at most limit bytes and marks the cut: of 20 bytes the first 16 appear, followed by "
// ...".
std::string hexBytes(const BYTE* p, DWORD n, DWORD limit = 16) {
    std::string s;
    char b[4];
    for (DWORD i = 0; i < n && i < limit; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        s += b;
    }
    if (n > limit)
        s += " ...";
    return s;
}

// Stops after 60 bytes without a mark. Bytes outside printable ASCII each become a dot, so a
// two-byte UTF-8 letter shows as two.
std::string text(const BYTE* p, DWORD n) {
    std::string s;
    for (DWORD i = 0; i < n && i < 60; ++i)
        s += p[i] >= 0x20 && p[i] < 0x7F ? static_cast<char>(p[i]) : '.';
    return s;
}

// The chord palette's chord-name event: root byte (letter in the low nibble,
// accidental in the high one, 3 natural) and chord-type index.
std::string chordName(BYTE root, BYTE type) {
    // The position in the table is the chord-type index, so entries may not be reordered: 0 is
    // "Maj", 8 is "m", 10 is "m7".
    static const char* const kTypes[] = {
        "Maj",   "6",     "M7",     "M7(#11)", "add9",   "M7(9)", "6(9)", "aug", "m",     "m6",    "m7",   "m7b5",
        "madd9", "m7(9)", "m7(11)", "mM7",     "mM7(9)", "dim",   "dim7", "7",   "7sus4", "7b5",   "7(9)", "7(#11)",
        "7(13)", "7(b9)", "7(b13)", "7(#9)",   "M7aug",  "7aug",  "1+8",  "1+5", "sus4",  "1+2+5", "cc"};
    const int letter = root & 0x0F, accidental = root >> 4;
    std::string name;
    if (letter >= 1 && letter <= 7 && accidental <= 6) {
        name = std::string(1, "CDEFGAB"[letter - 1]);
        // At most one of the two loops runs. Root 0x31 is a plain "C", 0x27 has accidental 2 and
        // gives "Bb", 0x44 has 4 and gives "F#".
        for (int i = accidental; i < 3; ++i)
            name += 'b';
        for (int i = 3; i < accidental; ++i)
            name += '#';
    } else {
        char b[8];
        std::snprintf(b, sizeof b, "?%02X", root);
        name = b;
    }
    name += ' ';
    if (type < std::size(kTypes))
        name.append(kTypes[type]);
    else
        name.append("?").append(std::to_string(type));
    return name;
}

std::string metaText(const Event& e) {
    // Needs at least the type byte; eventText calls this only when e.value is not 0. From here on,
    // d and n leave the type out.
    const BYTE type = e.bytes[0];
    const BYTE* d = e.bytes.get() + 1;
    const DWORD n = e.value - 1;
    char b[96];
    switch (type) {
    case 0x01:
        return "text \"" + text(d, n) + "\"";
    case 0x02:
        return "copyright \"" + text(d, n) + "\"";
    case 0x03:
        return "track name \"" + text(d, n) + "\"";
    case 0x04:
        return "instrument \"" + text(d, n) + "\"";
    case 0x05:
        return "lyric \"" + text(d, n) + "\"";
    case 0x06:
        return "marker \"" + text(d, n) + "\"";
    case 0x51:
        if (n >= 3) {
            // Three bytes, highest first: 07 A1 20 is 500000 microseconds a quarter, and 60e6 /
            // 500000 = 120.00. Fewer than three bytes go to the hex form at the end.
            const DWORD us = DWORD{d[0]} << 16 | DWORD{d[1]} << 8 | d[2];
            std::snprintf(b, sizeof b, "tempo %.2f (%u us a quarter)", us ? 60e6 / us : 0.0, us);
            return b;
        }
        break;
    case 0x58:
        if (n >= 2) {
            // The denominator is stored as a power of two: 6 and 3 print as 6/8. The mask keeps
            // the shift at 15 or less.
            std::snprintf(b, sizeof b, "time signature %u/%u", d[0], 1u << (d[1] & 15));
            return b;
        }
        break;
    case 0x59:
        if (n >= 2) {
            // The count is signed, negative for flats: FD prints as -3.
            std::snprintf(b, sizeof b, "key signature %d %s", static_cast<signed char>(d[0]), d[1] ? "minor" : "major");
            return b;
        }
        break;
    case 0x7F:
        if (n >= 7 && d[0] == 0x43 && d[1] == 0x7B && d[2] == 0x01)
            return "chord name " + chordName(d[3], d[4]);
        break;
    default:
        break;
    }
    std::snprintf(b, sizeof b, "meta %02X: ", type);
    return b + hexBytes(d, n);
}

std::string eventText(const Event& e) {
    char b[96];
    // Zero means that the event has no channel from 0 to 15, and the channel text is then left
    // out.
    const int ch = e.channel <= 15 ? e.channel + 1 : 0;
    std::string chText = ch ? "  ch " + std::to_string(ch) : "";
    switch (e.kind) {
    case SEQEV_NOTE:
        std::snprintf(b, sizeof b, "note      %-4s (%3u) vel %3u len %u", noteName(e.data1).c_str(), e.data1, e.data2,
                      e.value);
        return b + chText;
    case SEQEV_CONTROL:
        std::snprintf(b, sizeof b, "control   %3u = %u", e.data1, e.data2);
        return b + chText;
    case SEQEV_PROGRAM:
        std::snprintf(b, sizeof b, "program   %u", e.data1);
        return b + chText;
    case SEQEV_PITCHBEND:
        // data1 holds the low seven bits and data2 the high seven; 8192 is the centre. 0 and 64
        // print as +0, 127 and 127 as +8191.
        std::snprintf(b, sizeof b, "bend      %+d", (e.data1 | e.data2 << 7) - 8192);
        return b + chText;
    case SEQEV_KEYPRESSURE:
        std::snprintf(b, sizeof b, "key press %-4s = %u", noteName(e.data1).c_str(), e.data2);
        return b + chText;
    case SEQEV_CHANPRESSURE:
        std::snprintf(b, sizeof b, "pressure  %u", e.data1);
        return b + chText;
    case SEQEV_RPN:
        std::snprintf(b, sizeof b, "rpn       %u/%u = %u", e.data1, e.data2, e.data3);
        return b + chText;
    case SEQEV_META:
        return e.value ? "meta      " + metaText(e) : "meta";
    case SEQEV_SYSTEM:
        return "sysex     " + hexBytes(e.bytes.get(), e.value);
    default:
        std::snprintf(b, sizeof b, "kind %X   ", e.kind);
        return b + hexBytes(e.bytes.get(), e.dataLength());
    }
}

} // namespace

std::string noteName(int key) {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Key 60 gives "C" and 60 / 12 - 1 = 4, so "C4"; key 0 is "C-1". The key must not be negative,
    // as the remainder indexes the table.
    return std::string(names[key % 12]) + std::to_string(key / 12 - 1);
}

void writeSongDump(const Song& song, std::ostream& out) {
    const TempoMap& tm = song.tempoMap();
    out << "Song \"" << utf16ToUtf8(song.title()) << "\": " << song.ticksPerQuarter() << " ticks a quarter, "
        << song.tracks().size() << " tracks, " << song.eventCount() << " events\n";
    for (std::size_t i = 0; i < song.tracks().size(); ++i) {
        const Track& t = *song.tracks()[i];
        out << "\nTrack " << i << " \"" << utf16ToUtf8(t.props.name) << "\""
            << (t.props.kind == SEQKIND_MIDI ? "" : " (not MIDI)")
            << (t.props.channel <= 15 ? ", channel " + std::to_string(t.props.channel + 1) : ", no channel") << "\n";
        for (std::size_t j = 0; j < t.blocks.size(); ++j) {
            const Block& b = *t.blocks[j];
            out << "  Block " << j + 1 << (b.props.name.empty() ? "" : " \"" + utf16ToUtf8(b.props.name) + "\"")
                << " from " << position(tm, b.props.start) << " to " << position(tm, b.props.end) << ", "
                << b.events.size() << " events\n";
            // Event times count from the start of their block, so the block's start is added to
            // get the position in the song.
            for (const auto& [k, e] : b.events)
                out << "    " << position(tm, b.props.start + k.time) << "  " << eventText(e) << "\n";
        }
    }
}

std::string dumpSong(const Song& song) {
    std::ostringstream out;
    writeSongDump(song, out);
    return out.str();
}

} // namespace lyra::host
