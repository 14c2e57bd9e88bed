#include "host/midi/MidiExport.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

namespace lyra::host {

namespace {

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

// Writes one track chunk's events as they come, with running status.
class TrackWriter {
public:
    explicit TrackWriter(std::vector<BYTE>& out) : out_(out) {}
    INT64 now() const { return now_; }
    void channel(INT64 tick, BYTE status, BYTE d1, BYTE d2) {
        delta(tick);
        if (status != running_)
            out_.push_back(status);
        running_ = status;
        out_.push_back(d1);
        const BYTE type = status & 0xF0;
        if (type != 0xC0 && type != 0xD0)
            out_.push_back(d2);
    }
    // A meta event (status FF, its type) or a system one (F0 or F7).
    void data(INT64 tick, BYTE status, BYTE type, const BYTE* bytes, DWORD length) {
        delta(tick);
        running_ = 0;
        out_.push_back(status);
        if (status == 0xFF)
            out_.push_back(type);
        putVlq(out_, length);
        out_.insert(out_.end(), bytes, bytes + length);
    }
    void name(INT64 tick, const std::u16string& name) {
        const std::string text = utf16ToUtf8(name);
        data(tick, 0xFF, 0x03, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
    }

private:
    void delta(INT64 tick) {
        putVlq(out_, static_cast<UINT64>(std::max<INT64>(0, tick - now_)));
        now_ = std::max(now_, tick);
    }
    std::vector<BYTE>& out_;
    INT64 now_ = 0;
    BYTE running_ = 0;
};

// A note-off still to come: at its tick, before the other events there, in
// the order of the notes it ends.
struct PendingOff {
    INT64 tick;
    std::size_t sequence;
    BYTE status;
    BYTE key;
    BYTE velocity;
    friend bool operator>(const PendingOff& a, const PendingOff& b) {
        return a.tick != b.tick ? a.tick > b.tick : a.sequence > b.sequence;
    }
};

// name: the track name to write, if any. It goes where the file the track was
// read from had it (before the same event, at its tick), else first. The
// blocks' events are merged in time order as they are written (the earlier
// block first at one tick), note-offs kept in a queue until their tick.
void writeTrack(std::vector<BYTE>& out, const Song& song, const Track& track, const std::u16string* name) {
    out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    const std::size_t start = out.size();
    TrackWriter w(out);
    INT64 end = 0;
    for (const auto& b : track.blocks)
        end = std::max(end, b->props.end);
    DWORD nameBefore = 0;
    if (name) {
        const auto at = track.nameBefore ? song.locate(track.nameBefore) : Song::Located();
        const Block* b = at ? song.block(at->block) : nullptr;
        if (b && b->track == track.handle && b->props.kind == SEQKIND_MIDI)
            nameBefore = track.nameBefore;
        else
            w.name(0, *name);
    }
    struct Source {
        const Block* block;
        EventStore::const_iterator at;
    };
    std::vector<Source> sources;
    for (const auto& b : track.blocks)
        if (b->props.kind == SEQKIND_MIDI && !b->events.empty())
            sources.push_back({b.get(), b->events.begin()});
    std::priority_queue<PendingOff, std::vector<PendingOff>, std::greater<>> offs;
    auto flushOffs = [&](INT64 upTo) {
        while (!offs.empty() && offs.top().tick <= upTo) {
            const PendingOff& o = offs.top();
            w.channel(o.tick, o.status, o.key, o.velocity);
            offs.pop();
        }
    };
    std::size_t seq = 0;
    for (;;) {
        Source* next = nullptr;
        INT64 t = 0;
        for (Source& src : sources) {
            if (src.at == src.block->events.end())
                continue;
            const INT64 st = src.block->props.start + src.at->first.time;
            if (!next || st < t) {
                next = &src;
                t = st;
            }
        }
        if (!next)
            break;
        const auto& [key, ev] = *next->at;
        ++next->at;
        flushOffs(t);
        if (nameBefore && key.handle == nameBefore) {
            w.name(std::clamp(track.nameTick, w.now(), t), *name);
            nameBefore = 0;
        }
        const BYTE ch = track.props.channel <= 15 ? track.props.channel : ev.channel <= 15 ? ev.channel : 0;
        const std::size_t s = seq++;
        auto channel = [&](BYTE type, BYTE d1, BYTE d2) {
            w.channel(t, static_cast<BYTE>(type | ch), static_cast<BYTE>(d1 & 0x7F), static_cast<BYTE>(d2 & 0x7F));
        };
        switch (ev.kind) {
        case SEQEV_NOTE:
        case SEQEV_NOTEDATA: {
            BYTE k = ev.data1, vel = ev.data2, off = ev.data3;
            DWORD dur = ev.value;
            if (ev.kind == SEQEV_NOTEDATA) {
                // A note in a data block: 0, key, velocity, _, duration (32 bits).
                if (ev.value < 9 || ev.bytes[0] != 0)
                    break;
                k = ev.bytes[1];
                vel = ev.bytes[2];
                off = 64;
                dur =
                    DWORD{ev.bytes[4]} | DWORD{ev.bytes[5]} << 8 | DWORD{ev.bytes[6]} << 16 | DWORD{ev.bytes[7]} << 24;
            }
            if ((vel & 0x7F) == 0)
                break; // a note that does not sound is not a note
            channel(0x90, k, vel);
            // A note read from a note-on of velocity 0 ends that way again
            // unless its note-off velocity was changed since.
            const bool asNoteOn = ev.offAsNoteOn && (off & 0x7F) == 64;
            const PendingOff o{t + dur, s, static_cast<BYTE>((asNoteOn ? 0x90 : 0x80) | ch),
                               static_cast<BYTE>(k & 0x7F), asNoteOn ? BYTE(0) : static_cast<BYTE>(off & 0x7F)};
            if (dur == 0)
                w.channel(o.tick, o.status, o.key, o.velocity);
            else
                offs.push(o);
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
            channel(0xB0, 101, ev.data1);
            channel(0xB0, 100, ev.data2);
            channel(0xB0, 6, ev.data3);
            break;
        case SEQEV_META:
            if (ev.value >= 1 && ev.bytes[0] != 0x2F)
                w.data(t, 0xFF, ev.bytes[0], ev.bytes.get() + 1, ev.value - 1);
            break;
        case SEQEV_SYSTEM:
            if (ev.value >= 1) {
                const bool exclusive = ev.bytes[0] == 0xF0;
                w.data(t, exclusive ? BYTE(0xF0) : BYTE(0xF7), 0, ev.bytes.get() + (exclusive ? 1 : 0),
                       ev.value - (exclusive ? 1 : 0));
            }
            break;
        default:
            break;
        }
    }
    flushOffs(std::numeric_limits<INT64>::max());
    if (nameBefore) // not met (its block is checked above): the name is still kept
        w.name(w.now(), *name);
    putVlq(out, static_cast<UINT64>(std::max<INT64>(0, end - w.now())));
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    const DWORD length = static_cast<DWORD>(out.size() - start);
    for (int i = 0; i < 4; ++i)
        out[start - 4 + static_cast<std::size_t>(i)] = static_cast<BYTE>(length >> (24 - 8 * i));
}

} // namespace

std::vector<BYTE> exportMidi(const Song& song) {
    std::vector<const Track*> tracks;
    for (const auto& t : song.tracks())
        if (t->props.kind == SEQKIND_MIDI)
            tracks.push_back(t.get());
    std::vector<BYTE> out{'M', 'T', 'h', 'd'};
    out.reserve(64 + tracks.size() * 32 + song.eventCount() * 4); // most events take 3 to 4 bytes
    put32(out, 6);
    put16(out, 1);
    put16(out, static_cast<WORD>(std::min<std::size_t>(tracks.size(), 0xFFFF)));
    put16(out, static_cast<WORD>(std::min<DWORD>(song.ticksPerQuarter(), 0x7FFF)));
    for (std::size_t i = 0; i < tracks.size() && i < 0xFFFF; ++i) {
        // The conductor track's name is the song's title; a title only shown
        // (one a file did not have) is not written, nor is an empty name.
        const std::u16string* name = i == 0 ? (song.named() ? &song.title() : nullptr)
                                            : (tracks[i]->props.name.empty() ? nullptr : &tracks[i]->props.name);
        writeTrack(out, song, *tracks[i], name);
    }
    return out;
}

} // namespace lyra::host
