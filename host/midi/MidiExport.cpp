#include "host/midi/MidiExport.h"

#include <algorithm>

namespace lyra::host {

namespace {

struct Message {
    INT64 tick;
    int order; // 0: note-offs first at their tick, 1: the rest
    std::size_t sequence;
    DWORD handle; // the event it comes from
    BYTE status;
    BYTE data1;
    BYTE data2;
    const BYTE* bytes = nullptr; // meta and system events: their data block
    DWORD length = 0;
};

void putVlq(std::vector<BYTE>& out, UINT64 value) {
    value = std::min<UINT64>(value, 0x0FFFFFFF);
    BYTE buf[4];
    int n = 0;
    buf[n++] = value & 0x7F;
    while (value >>= 7)
        buf[n++] = static_cast<BYTE>(0x80 | (value & 0x7F));
    while (n)
        out.push_back(buf[--n]);
}

void put32(std::vector<BYTE>& out, DWORD v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<BYTE>(v >> s));
}

void put16(std::vector<BYTE>& out, WORD v) {
    out.push_back(static_cast<BYTE>(v >> 8));
    out.push_back(static_cast<BYTE>(v));
}

std::vector<Message> collect(const Track& track) {
    std::vector<Message> ms;
    std::size_t seq = 0;
    for (const auto& block : track.blocks) {
        if (block->props.kind != SEQKIND_MIDI)
            continue;
        for (const auto& [key, ev] : block->events) {
            const INT64 t = block->props.start + key.time;
            const BYTE ch = track.props.channel <= 15 ? track.props.channel : ev.channel <= 15 ? ev.channel : 0;
            const std::size_t s = seq++ * 4;
            const DWORD h = key.handle;
            auto channel = [&](BYTE type, BYTE d1, BYTE d2, std::size_t sub = 0) {
                ms.push_back({t, 1, s + sub, h, static_cast<BYTE>(type | ch), static_cast<BYTE>(d1 & 0x7F),
                              static_cast<BYTE>(d2 & 0x7F)});
            };
            switch (ev.kind) {
            case SEQEV_NOTE:
            case SEQEV_NOTEDATA: {
                BYTE key = ev.data1, vel = ev.data2, off = ev.data3;
                DWORD dur = ev.value;
                if (ev.kind == SEQEV_NOTEDATA) {
                    // A note in a data block: 0, key, velocity, _, duration (32 bits).
                    if (ev.value < 9 || ev.bytes[0] != 0)
                        break;
                    key = ev.bytes[1];
                    vel = ev.bytes[2];
                    off = 64;
                    dur = DWORD{ev.bytes[4]} | DWORD{ev.bytes[5]} << 8 | DWORD{ev.bytes[6]} << 16 |
                          DWORD{ev.bytes[7]} << 24;
                }
                if ((vel & 0x7F) == 0)
                    break; // a note that does not sound is not a note
                channel(0x90, key, vel);
                // A note read from a note-on of velocity 0 ends that way again
                // unless its note-off velocity was changed since.
                const bool asNoteOn = ev.offAsNoteOn && (off & 0x7F) == 64;
                const BYTE offStatus = static_cast<BYTE>((asNoteOn ? 0x90 : 0x80) | ch);
                const BYTE offVelocity = asNoteOn ? 0 : static_cast<BYTE>(off & 0x7F);
                if (dur == 0)
                    ms.push_back({t, 1, s + 1, h, offStatus, static_cast<BYTE>(key & 0x7F), offVelocity});
                else
                    ms.push_back({t + dur, 0, s, h, offStatus, static_cast<BYTE>(key & 0x7F), offVelocity});
                break;
            }
            case SEQEV_KEYPRESSURE:
                channel(0xA0, ev.data1, ev.data2);
                break;
            case SEQEV_CONTROL:
                channel(0xB0, ev.data1, ev.data2);
                break;
            case SEQEV_PROGRAM:
                channel(0xC0, ev.data1, 0);
                break;
            case SEQEV_CHANPRESSURE:
                channel(0xD0, ev.data1, 0);
                break;
            case SEQEV_PITCHBEND:
                channel(0xE0, ev.data1, ev.data2);
                break;
            case SEQEV_RPN:
                channel(0xB0, 101, ev.data1, 0);
                channel(0xB0, 100, ev.data2, 1);
                channel(0xB0, 6, ev.data3, 2);
                break;
            case SEQEV_META:
                if (ev.value >= 1 && ev.bytes[0] != 0x2F)
                    ms.push_back({t, 1, s, h, 0xFF, ev.bytes[0], 0, ev.bytes.get() + 1, ev.value - 1});
                break;
            case SEQEV_SYSTEM:
                if (ev.value >= 1)
                    ms.push_back({t, 1, s, h, ev.bytes[0] == 0xF0 ? BYTE(0xF0) : BYTE(0xF7), 0, 0,
                                  ev.bytes.get() + (ev.bytes[0] == 0xF0 ? 1 : 0),
                                  ev.value - (ev.bytes[0] == 0xF0 ? 1 : 0)});
                break;
            default:
                break;
            }
        }
    }
    std::stable_sort(ms.begin(), ms.end(), [](const Message& a, const Message& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.order != b.order)
            return a.order < b.order;
        return a.sequence < b.sequence;
    });
    return ms;
}

// name: the track name to write, if any. It goes where the file the track was
// read from had it (before the same event, at its tick), else first.
void writeTrack(std::vector<BYTE>& out, const Track& track, const std::u16string* name) {
    std::vector<BYTE> data;
    INT64 now = 0;
    BYTE running = 0;
    INT64 end = 0;
    for (const auto& b : track.blocks)
        end = std::max(end, b->props.end);
    const std::vector<Message> ms = collect(track);
    std::size_t nameAt = ms.size() + 1; // no name
    bool namePlaced = false;            // where the file had it
    if (name) {
        nameAt = 0;
        if (track.nameBefore)
            for (std::size_t i = 0; i < ms.size() && !namePlaced; ++i)
                if (ms[i].handle == track.nameBefore) {
                    nameAt = i;
                    namePlaced = true;
                }
    }
    for (std::size_t i = 0; i <= ms.size(); ++i) {
        if (i == nameAt) {
            const INT64 tick = namePlaced ? std::clamp(track.nameTick, now, ms[i].tick) : now;
            const std::string text = utf16ToUtf8(*name);
            putVlq(data, static_cast<UINT64>(tick - now));
            now = tick;
            data.insert(data.end(), {0xFF, 0x03});
            putVlq(data, text.size());
            data.insert(data.end(), text.begin(), text.end());
            running = 0;
        }
        if (i == ms.size())
            break;
        const Message& m = ms[i];
        putVlq(data, static_cast<UINT64>(std::max<INT64>(0, m.tick - now)));
        now = std::max(now, m.tick);
        if (m.status >= 0xF0) {
            running = 0;
            data.push_back(m.status);
            if (m.status == 0xFF)
                data.push_back(m.data1);
            putVlq(data, m.length);
            data.insert(data.end(), m.bytes, m.bytes + m.length);
            continue;
        }
        if (m.status != running)
            data.push_back(m.status);
        running = m.status;
        data.push_back(m.data1);
        const BYTE type = m.status & 0xF0;
        if (type != 0xC0 && type != 0xD0)
            data.push_back(m.data2);
    }
    putVlq(data, static_cast<UINT64>(std::max<INT64>(0, end - now)));
    data.insert(data.end(), {0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    put32(out, static_cast<DWORD>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

std::vector<BYTE> exportMidi(const Song& song) {
    std::vector<const Track*> tracks;
    for (const auto& t : song.tracks())
        if (t->props.kind == SEQKIND_MIDI)
            tracks.push_back(t.get());
    std::vector<BYTE> out{'M', 'T', 'h', 'd'};
    put32(out, 6);
    put16(out, 1);
    put16(out, static_cast<WORD>(std::min<std::size_t>(tracks.size(), 0xFFFF)));
    put16(out, static_cast<WORD>(std::min<DWORD>(song.ticksPerQuarter(), 0x7FFF)));
    for (std::size_t i = 0; i < tracks.size() && i < 0xFFFF; ++i) {
        // The conductor track's name is the song's title; a title only shown
        // (one a file did not have) is not written, nor is an empty name.
        const std::u16string* name = i == 0 ? (song.named() ? &song.title() : nullptr)
                                            : (tracks[i]->props.name.empty() ? nullptr : &tracks[i]->props.name);
        writeTrack(out, *tracks[i], name);
    }
    return out;
}

} // namespace lyra::host
