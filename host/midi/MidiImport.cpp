/*
 * Turns the bytes of a MIDI file into a Song in one forward pass. Importer::run calls parse, which
 * checks the header, creates the song and hands the counted MTrk chunks to readTrack one by one.
 * readTrack adds up the delta times and passes each event to readChannel, readMeta or readSystem,
 * which store it through the BlockBuilder of a TrackTarget. When a chunk is done, endTrack closes
 * its open notes, so the shared note queues start empty for the next one. Only after the last
 * chunk does finish wrap the filled blocks in tracks. A false return at any level carries a
 * Failure up to run, which then returns no song.
 */
#include "host/midi/MidiImport.h"

#include <array>
#include <new>
#include <vector>

#include "host/SongRecords.h"
#include "host/song/EventDesc.h"

namespace lyra::host {

namespace {

// A failure while reading: the message and the offset it concerns.
struct Failure {
    std::string message;
    std::size_t offset;
};

// A cursor that does not pass the end of its bytes: at_ stays at or below the size, so left()
// cannot wrap. base is where the span starts in the file, so that errors name file offsets: with
// base 22 and two bytes read, offset() is 24.
class Reader {
public:
    Reader(std::span<const BYTE> bytes, std::size_t base) : bytes_(bytes), base_(base) {}
    bool atEnd() const { return at_ >= bytes_.size(); }
    std::size_t offset() const { return base_ + at_; }
    std::size_t left() const { return bytes_.size() - at_; }
    // Has no bounds check of its own; the caller must know that atEnd() is false.
    BYTE peek() const { return bytes_[at_]; }

    bool byte(BYTE& out, Failure& f, const char* what) {
        if (atEnd()) [[unlikely]]
            return endsInside(f, what);
        out = bytes_[at_++];
        return true;
    }
    // A variable-length number: at most four bytes, seven bits each.
    bool vlq(DWORD& out, Failure& f) {
        // Kept so that the error for an overlong number points at its first byte, not behind its
        // fourth.
        const std::size_t start = offset();
        DWORD v = 0;
        for (int i = 0; i < 4; ++i) {
            BYTE b;
            if (!byte(b, f, "a variable-length number"))
                return false;
            // The high bit says that another byte follows, the low seven are the value, highest
            // group first: 81 48 gives 1, then 1 * 128 + 72 = 200. Four groups make 28 bits, so v
            // cannot overflow.
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                out = v;
                return true;
            }
        }
        f = {"variable-length number longer than four bytes", start};
        return false;
    }
    // Nothing is copied: out points into the input and is good only as long as that memory is.
    // When too few bytes are left, the cursor stays where it was and the error names that place.
    bool take(std::size_t n, const BYTE*& out, Failure& f, const char* what) {
        if (n > left()) {
            f = {std::string(what) + " is cut short", offset()};
            return false;
        }
        out = bytes_.data() + at_;
        at_ += n;
        return true;
    }

private:
    // Kept out of line so that building the message adds nothing to the path byte() takes for
    // nearly every byte.
    [[gnu::noinline, gnu::cold]] bool endsInside(Failure& f, const char* what) const {
        f = {std::string("file ends inside ") + what, offset()};
        return false;
    }
    std::span<const BYTE> bytes_;
    std::size_t base_;
    std::size_t at_ = 0;
};

// Each byte is widened to an unsigned 32-bit value first; shifting a promoted int left by 24 could
// run into its sign bit.
DWORD be32(const BYTE* p) { return DWORD{p[0]} << 24 | DWORD{p[1]} << 16 | DWORD{p[2]} << 8 | p[3]; }
WORD be16(const BYTE* p) { return static_cast<WORD>(p[0] << 8 | p[1]); }

// One block being filled in time order.
class BlockBuilder {
public:
    // Keeps a reference to the song, which must therefore exist before the builder and outlive its
    // use.
    BlockBuilder(Song& song, BlockProps props) : song_(song), block_(song.makeBlock(song.newHandle(), props)) {}

    // Events come in time order, so each goes at the end and the positions
    // handed out earlier stay good.
    EventStore::iterator add(INT64 time, Event e) {
        const DWORD h = song_.newHandle();
        return block_->events.insert({EventKey{time, h}, std::move(e)});
    }
    Block& block() { return *block_; }
    // Gives the block away and leaves the builder empty, so neither add() nor block() may be
    // called afterwards.
    std::unique_ptr<Block> take() { return std::move(block_); }

private:
    Song& song_;
    std::unique_ptr<Block> block_;
};

// A note is stored in its block as soon as its note-on is read, while its length is still unknown.
// The iterator leads back to it when the note-off or the end of the track supplies the length.
struct PendingNote {
    INT64 start;
    EventStore::iterator event;
};

// Notes of one channel and key still sounding, oldest first.
struct NoteQueue {
    // Items before head are already popped. Moving head avoids shifting the rest, and the vector
    // is emptied once the last one is taken: after pushing A and B, the first pop returns A with
    // head at 1, the second returns B and resets both. pop() must not be called on an empty queue.
    std::vector<PendingNote> items;
    std::size_t head = 0;
    bool empty() const { return head == items.size(); }
    void push(PendingNote n) { items.push_back(n); }
    PendingNote pop() {
        PendingNote n = items[head++];
        if (head == items.size()) {
            items.clear();
            head = 0;
        }
        return n;
    }
};

// The parsed events of one track chunk, kept as they are routed.
struct TrackTarget {
    std::u16string name;
    bool named = false;
    // Events the block had when the name came, and the name's tick.
    std::size_t nameAt = 0;
    INT64 nameTick = 0;
    std::unique_ptr<BlockBuilder> builder;
    int channel = -1; // -1 none yet, 0..15, 16 mixed
    // Channels 2, 2, 5 leave 2, 2, then 16. Since ch is at most 15, a mixed track can never return
    // to a single channel, and addTrack gives it none.
    void sawChannel(int ch) {
        if (channel == -1)
            channel = ch;
        else if (channel != ch)
            channel = 16;
    }
};

std::u16string latin(const BYTE* p, std::size_t n) {
    // Track names in files are mostly ASCII; other bytes are taken as UTF-8
    // when they form it, else as Latin-1.
    std::string s(reinterpret_cast<const char*>(p), n);
    std::u16string u = utf8ToUtf16(s);
    // The replacement character is taken as the sign that the bytes were not UTF-8. A lone byte E9
    // then becomes U+00E9 by the loop below, which maps each byte to the code point of the same
    // number.
    if (u.find(u'\uFFFD') == std::u16string::npos)
        return u;
    std::u16string l;
    for (std::size_t i = 0; i < n; ++i)
        l.push_back(static_cast<char16_t>(p[i]));
    return l;
}

// Good for one run: the targets and counters are not reset, and run() moves the song out. The
// input bytes are only viewed, so they must stay in place until run() returns.
class Importer {
public:
    Importer(std::span<const BYTE> bytes, DWORD firstHandle) : bytes_(bytes), firstHandle_(firstHandle) {}

    MidiImportResult run() {
        MidiImportResult r;
        Failure f;
        bool parsed = false;
        try {
            parsed = parse(f);
        } catch (const std::bad_alloc&) {
            // A dense file can need many times its size; say so, not abort.
            song_.reset();
            // The exact place of the failure is lost once the exception arrives here, so the start
            // of the chunk being read is given, or 0 if none was reached.
            f = {"not enough memory for the song (" + std::to_string(events_) + " events read)", chunkStart_};
        }
        // A song that was begun stays behind in song_; the null r.song is how loadMidiFile
        // recognizes the failure.
        if (!parsed) {
            r.error = f.message;
            r.errorOffset = f.offset;
            return r;
        }
        r.format = format_;
        r.unmatchedNoteOffs = unmatchedNoteOffs_;
        r.song = std::move(song_);
        return r;
    }

private:
    bool parse(Failure& f) {
        Reader file(bytes_, 0);
        const BYTE* p;
        if (!file.take(8, p, f, "the header chunk"))
            return false;
        if (std::string_view(reinterpret_cast<const char*>(p), 4) != "MThd") {
            f = {"not a Standard MIDI File (no MThd header)", 0};
            return false;
        }
        const DWORD headerLength = be32(p + 4);
        if (headerLength < 6) {
            f = {"header chunk shorter than 6 bytes", 4};
            return false;
        }
        // Takes the length the header declares, not a fixed 6. With a length of 8 the two extra
        // bytes are passed over and the next chunk is still found at the right place.
        if (!file.take(headerLength, p, f, "the header chunk"))
            return false;
        // The fields sit behind the 8-byte chunk header, hence the offsets in the errors below:
        // format at 8, track count at 10, division at 12.
        format_ = be16(p);
        const WORD tracks = be16(p + 2);
        const WORD division = be16(p + 4);
        if (format_ == 2) {
            f = {"format 2 (independent sequences) is not supported", 8};
            return false;
        }
        if (format_ > 2) {
            f = {"unknown file format " + std::to_string(format_), 8};
            return false;
        }
        if (division & 0x8000) {
            f = {"SMPTE time division is not supported", 12};
            return false;
        }
        if (division == 0) {
            f = {"time division of 0 ticks per quarter", 12};
            return false;
        }
        if (format_ == 0 && tracks != 1) {
            f = {"format 0 file with " + std::to_string(tracks) + " tracks", 10};
            return false;
        }
        song_ = std::make_unique<Song>(division, firstHandle_);
        // Made before any track is read, so finish() has a conductor even for a format 1 file that
        // declares no tracks.
        conductor_.builder = std::make_unique<BlockBuilder>(*song_, BlockProps{SEQKIND_MIDI, 0, 0, {}});
        int trackChunks = 0;
        while (!file.atEnd()) {
            const std::size_t chunkStart = file.offset();
            chunkStart_ = chunkStart;
            if (!file.take(8, p, f, "a chunk header"))
                return false;
            const DWORD length = be32(p + 4);
            const bool isTrack = std::string_view(reinterpret_cast<const char*>(p), 4) == "MTrk";
            // Tested ahead of take() so that the error can point at the length field, four bytes
            // into the chunk header, instead of at the data.
            if (length > file.left()) {
                f = {"chunk length " + std::to_string(length) + " runs past the end of the file", chunkStart + 4};
                return false;
            }
            const std::size_t dataStart = file.offset();
            if (!file.take(length, p, f, "a chunk"))
                return false;
            if (!isTrack)
                continue; // chunks of other types are skipped, as the standard asks
            if (trackChunks >= tracks)
                continue; // more track chunks than the header counts: ignored
            if (!readTrack(std::span<const BYTE>(p, length), dataStart, trackChunks, f))
                return false;
            // Counts only the MTrk chunks that were read. A chunk of another type in between does
            // not shift the index, and index 0 remains the first real track.
            ++trackChunks;
        }
        if (trackChunks < tracks) {
            f = {"file ends after " + std::to_string(trackChunks) + " of " + std::to_string(tracks) + " tracks",
                 bytes_.size()};
            return false;
        }
        finish();
        return true;
    }

    // Format 0 makes a target when a channel is first used, so unused channels get no track. In
    // format 1 the events stay with their own chunk; the first chunk's channel events therefore go
    // to the conductor, and the last entry of tracks_ is the chunk being read.
    TrackTarget& channelTarget(int index, int channel) {
        if (format_ == 0) {
            auto& t = byChannel_[channel];
            if (!t) {
                t = std::make_unique<TrackTarget>();
                t->builder = std::make_unique<BlockBuilder>(*song_, BlockProps{SEQKIND_MIDI, 0, 0, {}});
            }
            return *t;
        }
        return index == 0 ? conductor_ : *tracks_.back();
    }

    // Where meta and system events of a track go: format 0 has one track,
    // so they all go to the conductor track there.
    TrackTarget& metaTarget(int index) { return index == 0 ? conductor_ : *tracks_.back(); }

    // One track chunk as it is read.
    struct TrackRead {
        TrackRead(std::span<const BYTE> data, std::size_t base, int index) : r(data, base), index(index) {}
        Reader r;
        int index;
        INT64 time = 0;
        bool ended = false;
    };

    bool readTrack(std::span<const BYTE> data, std::size_t base, int index, Failure& f) {
        if (format_ == 1 && index > 0) {
            // Has to happen before the first event is read, because channelTarget and metaTarget
            // take tracks_.back() as the current track.
            tracks_.push_back(std::make_unique<TrackTarget>());
            tracks_.back()->builder = std::make_unique<BlockBuilder>(*song_, BlockProps{SEQKIND_MIDI, 0, 0, {}});
        }
        TrackRead t(data, base, index);
        Reader& r = t.r;
        // Zero stands for no running status, which no real status can be mistaken for, as they
        // start at 0x80. After 90 3C 40, a delta time and 3E 40 are read as a second note-on, for
        // key 3E.
        BYTE running = 0;
        while (!r.atEnd() && !t.ended) {
            DWORD delta;
            if (!r.vlq(delta, f))
                return false;
            t.time += delta;
            // One delta is at most 0x0FFFFFFF and time is 64 bits wide, so the sum cannot overflow
            // before this test. The limit also keeps every later time difference within 32 bits.
            if (t.time > kMaxMidiTick) {
                f = {"event time beyond " + std::to_string(kMaxMidiTick) + " ticks", r.offset()};
                return false;
            }
            const std::size_t statusAt = r.offset();
            ++events_;
            BYTE status;
            if (!r.byte(status, f, "an event"))
                return false;
            if (status < 0x80) {
                // Running status: this is the first data byte.
                if (!running) {
                    f = {"data byte without running status", statusAt};
                    return false;
                }
                if (!readChannel(t, running, status, statusAt, f))
                    return false;
                continue;
            }
            if (status < 0xF0) {
                running = status;
                BYTE first;
                if (!r.byte(first, f, "a channel message") || !readChannel(t, status, first, statusAt, f))
                    return false;
                continue;
            }
            running = 0; // meta and system events cancel running status
            if (status == 0xFF) {
                if (!readMeta(t, statusAt, f))
                    return false;
            } else if (status == 0xF0 || status == 0xF7) {
                if (!readSystem(t, status, statusAt, f))
                    return false;
            } else {
                f = {"status byte " + hex(status) + " is not allowed in a track", statusAt};
                return false;
            }
        }
        // Reached both after an end-of-track event and when the data simply runs out, so a missing
        // end-of-track is accepted. Bytes after the event are not looked at.
        endTrack(t);
        return true;
    }

    // A meta event after its status byte; end of track ends the reading.
    bool readMeta(TrackRead& t, std::size_t statusAt, Failure& f) {
        BYTE type;
        DWORD length;
        const BYTE* d;
        if (!t.r.byte(type, f, "a meta event") || !t.r.vlq(length, f) || !t.r.take(length, d, f, "meta event"))
            return false;
        // The extra 1 is the type byte that is stored in front of the data. A length has at most
        // 28 bits, so the addition cannot wrap.
        if (length + 1 > kMaxEventData) {
            f = {"meta event of " + std::to_string(length) + " bytes is too long", statusAt};
            return false;
        }
        // Not stored as an event. Its delta time is already in t.time, which endTrack uses as the
        // end of the block.
        if (type == 0x2F) {
            t.ended = true;
            return true;
        }
        TrackTarget& target = metaTarget(t.index);
        // The first name becomes the track's own and leaves no event; its place among the events
        // is noted so that addTrack can record it. Later names in the same target fall through and
        // are stored like other meta events.
        if (type == 0x03 && !target.named) {
            target.name = latin(d, length);
            target.named = true;
            target.nameAt = target.builder->block().events.size();
            target.nameTick = t.time;
            return true;
        }
        target.builder->add(t.time, EventDesc::meta(t.time, type, std::vector<BYTE>(d, d + length)).toEvent());
        return true;
    }

    // A system-exclusive (F0) or escape (F7) event after its status byte.
    bool readSystem(TrackRead& t, BYTE status, std::size_t statusAt, Failure& f) {
        DWORD length;
        const BYTE* d;
        if (!t.r.vlq(length, f) || !t.r.take(length, d, f, "system-exclusive event"))
            return false;
        if (length + 1 > kMaxEventData) {
            f = {"system-exclusive event of " + std::to_string(length) + " bytes is too long", statusAt};
            return false;
        }
        std::vector<BYTE> bytes;
        bytes.reserve(length + 1);
        // The status byte is part of what is stored for F0 but not for F7: F0 03 01 02 F7 in the
        // file is kept as F0 01 02 F7, while F7 01 05 is kept as just 05.
        if (status == 0xF0)
            bytes.push_back(0xF0);
        bytes.insert(bytes.end(), d, d + length);
        metaTarget(t.index).builder->add(t.time, EventDesc::system(t.time, std::move(bytes)).toEvent());
        return true;
    }

    // A channel message whose first data byte is read; note-ons and
    // note-offs pair into notes.
    bool readChannel(TrackRead& t, BYTE status, BYTE d1, std::size_t statusAt, Failure& f) {
        const int ch = status & 0x0F;
        const BYTE type = status & 0xF0;
        BYTE d2 = 0;
        // Program change (C0) and channel pressure (D0) carry one data byte. For them d2 stays 0,
        // which also passes the range test below.
        const bool twoBytes = type != 0xC0 && type != 0xD0;
        if (twoBytes && !t.r.byte(d2, f, "a channel message"))
            return false;
        if ((d1 | d2) & 0x80) {
            f = {"data byte above 127 in a channel message", statusAt};
            return false;
        }
        TrackTarget& target = channelTarget(t.index, ch);
        target.sawChannel(ch);
        Event e;
        e.channel = static_cast<BYTE>(ch);
        e.data1 = d1;
        e.data2 = d2;
        switch (type) {
        case 0x80:
        case 0x90: {
            // One slot for each channel and key: channel 1, key 60 gives 188. The highest is 15 *
            // 128 + 127 = 2047, the last entry of pending_; this relies on the test above that d1
            // is below 128.
            const std::size_t slot = static_cast<std::size_t>(ch * 128 + d1);
            auto& q = pending_[slot];
            if (type == 0x90 && d2 > 0) {
                e.kind = SEQEV_NOTE;
                // The release velocity for a note that no note-off ends; a real note-off
                // overwrites it below.
                e.data3 = 64;
                // Listed when the queue stops being empty. A key that is struck, released and
                // struck again is listed twice, and endTrack then finds its queue already empty on
                // the second visit.
                if (q.empty())
                    sounding_.push_back(static_cast<WORD>(slot));
                q.push({t.time, target.builder->add(t.time, std::move(e))});
            } else if (!q.empty()) {
                // The oldest note ends first. With note-ons of one key at 0 and 120 and note-offs
                // at 240 and 480, the first note lasts 240 ticks and the second 360.
                PendingNote n = q.pop();
                Event& note = n.event->second;
                note.value = static_cast<DWORD>(std::min<INT64>(t.time - n.start, 0xFFFFFFFF));
                // A note-on of velocity 0 has no release velocity to give, so 64 is used; a true
                // note-off supplies its own.
                note.data3 = type == 0x80 ? d2 : 64;
                note.offAsNoteOn = type == 0x90;
            } else {
                // A note-off without its note-on has nothing to end; the
                // caller is told how many were left out.
                ++unmatchedNoteOffs_;
            }
            return true;
        }
        case 0xA0:
            e.kind = SEQEV_KEYPRESSURE;
            break;
        case 0xB0:
            e.kind = SEQEV_CONTROL;
            break;
        case 0xC0:
            e.kind = SEQEV_PROGRAM;
            break;
        case 0xD0:
            e.kind = SEQEV_CHANPRESSURE;
            break;
        // Only E0 can arrive here, since readTrack sends no status outside 80 to EF.
        default:
            e.kind = SEQEV_PITCHBEND;
            break;
        }
        target.builder->add(t.time, std::move(e));
        return true;
    }

    // Notes still sounding last to the track's end, and the blocks the
    // track fed span it.
    void endTrack(TrackRead& t) {
        // Starts at head because the items before it already have their lengths. The queues must
        // be emptied here, or a note-off in the next track would end a note of this one.
        for (WORD slot : sounding_) {
            NoteQueue& q = pending_[slot];
            for (std::size_t i = q.head; i < q.items.size(); ++i)
                q.items[i].event->second.value =
                    static_cast<DWORD>(std::min<INT64>(t.time - q.items[i].start, 0xFFFFFFFF));
            q.items.clear();
            q.head = 0;
        }
        sounding_.clear();
        if (format_ == 0) {
            // One chunk fed several blocks here, so all of them end at the chunk's end, including
            // those whose last event came earlier.
            conductor_.builder->block().props.end = std::max(conductor_.builder->block().props.end, t.time);
            for (auto& c : byChannel_)
                if (c)
                    c->builder->block().props.end = std::max(c->builder->block().props.end, t.time);
        } else {
            metaTarget(t.index).builder->block().props.end = t.time;
        }
    }

    static std::string hex(BYTE b) {
        static const char* digits = "0123456789ABCDEF";
        return std::string{digits[b >> 4], digits[b & 15]};
    }

    void addTrack(TrackTarget& t, std::size_t at) {
        TrackProps props;
        props.name = t.name;
        props.channel = t.channel >= 0 && t.channel <= 15 ? static_cast<BYTE>(t.channel) : kNoChannel;
        auto track = std::make_unique<Track>(song_->newHandle(), props);
        const EventMap& events = t.builder->block().events;
        // The name's place is recorded only if events stand on both sides of it. With two events
        // before the name and five in all, the handle of the third is kept. This counts on the
        // block's order being the order of reading, and has to be done before take() empties the
        // builder.
        if (t.named && t.nameAt > 0 && t.nameAt < events.size()) {
            track->nameBefore = std::next(events.begin(), static_cast<std::ptrdiff_t>(t.nameAt))->first.handle;
            track->nameTick = t.nameTick;
        }
        track->blocks.push_back(t.builder->take());
        song_->insertTrack(at, std::move(track));
    }

    void finish() {
        // The conductor track keeps no channel: it is the song's, not a part's.
        // Its name in the file is the song's title.
        conductor_.channel = -1;
        // The title must be taken before conductor_.name is overwritten below. The channel was
        // cleared above because addTrack would otherwise pass it on to the track.
        if (conductor_.named)
            song_->setTitle(conductor_.name);
        else
            song_->setTitle(song_->title(), false);
        conductor_.name = u"Conductor";
        addTrack(conductor_, 0);
        if (format_ == 0) {
            // Tracks follow the channel numbers, not the order of first use: a file that plays
            // channel 9 before channel 1 still gets the track for 1 first.
            for (auto& t : byChannel_)
                if (t)
                    addTrack(*t, song_->tracks().size());
        } else {
            for (auto& t : tracks_)
                addTrack(*t, song_->tracks().size());
        }
    }

    std::span<const BYTE> bytes_;
    DWORD firstHandle_;
    int format_ = 0;
    std::unique_ptr<Song> song_;
    TrackTarget conductor_;
    std::vector<std::unique_ptr<TrackTarget>> tracks_;
    std::array<std::unique_ptr<TrackTarget>, 16> byChannel_;
    // Notes sounding in the track being read, per channel and key, oldest
    // first; the slots in use, so that a track's end visits only those.
    std::vector<NoteQueue> pending_ = std::vector<NoteQueue>(16 * 128);
    std::vector<WORD> sounding_;
    std::size_t unmatchedNoteOffs_ = 0;
    std::size_t chunkStart_ = 0; // of the chunk being read
    std::size_t events_ = 0;     // read so far
};

} // namespace

MidiImportResult importMidi(std::span<const BYTE> bytes, DWORD firstHandle) {
    return Importer(bytes, firstHandle).run();
}

} // namespace lyra::host
