#pragma once
// One reversible change of a song. A change is a toggle: applying it again
// undoes it, and applying it a third time redoes it. Each toggle answers the
// notification that tells the plug-ins what happened. Changes are toggled in
// strict stack order (undo in reverse, redo forward), so the handles a change
// recorded are valid whenever it is toggled; removed events and blocks are
// kept whole and put back as they were.

#include <memory>
#include <optional>
#include <variant>

#include "host/song/Song.h"

namespace lyra::host {

// What a toggle did, for SEQNOTIFY_OBJECT.
struct ChangeNotice {
    DWORD level;
    DWORD flags;
    SEQKEY address;
    SEQKEY newAddress;
};

class SongChange {
public:
    // Each factory describes a change that has not happened yet; toggle()
    // makes it happen. Callers have checked that it can.
    static SongChange insertEvent(DWORD block, EventRecord record);
    static SongChange removeEvent(DWORD block, DWORD event);
    static SongChange replaceEvent(DWORD event, Event payload);
    // To another time in the same block or to another block; the event gets
    // the handle in `to`.
    static SongChange moveEvent(DWORD fromBlock, EventKey from, DWORD toBlock, EventKey to);
    static SongChange insertTrack(std::size_t index, std::unique_ptr<Track> track);
    static SongChange removeTrack(std::size_t index);
    static SongChange replaceTrackProps(DWORD track, TrackProps props);
    static SongChange reorderTrack(std::size_t from, DWORD oldHandle, std::size_t to, DWORD newHandle);
    static SongChange insertBlock(DWORD track, std::size_t index, std::unique_ptr<Block> block);
    static SongChange removeBlock(DWORD track, std::size_t index);
    static SongChange replaceBlockProps(DWORD block, BlockProps props);
    static SongChange moveBlock(DWORD block, DWORD fromTrack, std::size_t fromIndex, DWORD toTrack,
                                std::size_t toIndex);

    SongChange(SongChange&&) noexcept;
    SongChange& operator=(SongChange&&) noexcept;
    ~SongChange();

    ChangeNotice toggle(Song& song);

private:
    struct EventPresence {
        DWORD block;
        DWORD handle;
        std::optional<EventRecord> held; // the event while it is out of the song
    };
    struct EventPayload {
        DWORD handle;
        Event other;
    };
    struct EventPlace {
        DWORD fromBlock;
        EventKey from;
        DWORD toBlock;
        EventKey to;
    };
    struct TrackPresence {
        std::size_t index;
        DWORD handle;
        std::unique_ptr<Track> held;
    };
    struct TrackPayload {
        DWORD handle;
        TrackProps other;
    };
    struct TrackPlace {
        std::size_t from;
        DWORD fromHandle;
        std::size_t to;
        DWORD toHandle;
    };
    struct BlockPresence {
        DWORD track;
        std::size_t index;
        DWORD handle;
        std::unique_ptr<Block> held;
    };
    struct BlockPayload {
        DWORD handle;
        BlockProps other;
    };
    struct BlockPlace {
        DWORD block;
        DWORD fromTrack;
        std::size_t fromIndex;
        DWORD toTrack;
        std::size_t toIndex;
    };
    using Op = std::variant<EventPresence, EventPayload, EventPlace, TrackPresence, TrackPayload, TrackPlace,
                            BlockPresence, BlockPayload, BlockPlace>;
    explicit SongChange(Op op);

    ChangeNotice toggleOp(Song& song, EventPresence& op);
    ChangeNotice toggleOp(Song& song, EventPayload& op);
    ChangeNotice toggleOp(Song& song, EventPlace& op);
    ChangeNotice toggleOp(Song& song, TrackPresence& op);
    ChangeNotice toggleOp(Song& song, TrackPayload& op);
    ChangeNotice toggleOp(Song& song, TrackPlace& op);
    ChangeNotice toggleOp(Song& song, BlockPresence& op);
    ChangeNotice toggleOp(Song& song, BlockPayload& op);
    ChangeNotice toggleOp(Song& song, BlockPlace& op);

    Op op_;
};

// The change flags of an event whose payload goes from a to b.
DWORD eventChangeFlags(const Event& a, const Event& b);

} // namespace lyra::host
