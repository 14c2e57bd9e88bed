/*
 * Flattens a song into plain values and puts the first mismatch between two such copies into
 * words. snapshot() walks tracks, blocks and events in song order, so position in the vectors is
 * what pairs items up later. describeDifference() walks two snapshots in step and stops at the
 * first mismatch, from the timebase down to single events.
 */
#include "host/song/SongSnapshot.h"

#include <sstream>

namespace lyra::host {

SongSnapshot snapshot(const Song& song, bool withHandles) {
    SongSnapshot s;
    s.ticksPerQuarter = song.ticksPerQuarter();
    for (const auto& t : song.tracks()) {
        SongSnapshot::TrackItem ti{withHandles ? t->handle : 0, t->props, {}};
        for (const auto& b : t->blocks) {
            SongSnapshot::BlockItem bi{withHandles ? b->handle : 0, b->props, {}};
            bi.events.reserve(b->events.size());
            for (const auto& [k, e] : b->events) {
                EventDesc eventDesc = EventDesc::fromEvent(k.time, e);
                // Cleared so that the description does not claim an object when the pointer stored
                // beside it is null.
                if (!withHandles)
                    eventDesc.withObject = false;
                // The object is kept as a bare address that owns nothing, so it may be compared
                // but not followed.
                bi.events.push_back({withHandles ? k.handle : 0, std::move(eventDesc),
                                     withHandles ? static_cast<const void*>(e.object.get()) : nullptr});
            }
            ti.blocks.push_back(std::move(bi));
        }
        s.tracks.push_back(std::move(ti));
    }
    return s;
}

std::string describeDifference(const SongSnapshot& a, const SongSnapshot& b) {
    std::ostringstream out;
    if (a.ticksPerQuarter != b.ticksPerQuarter)
        return "timebase differs";
    // Counts are checked before each loop, here and further down, so that one index is valid in
    // both snapshots.
    if (a.tracks.size() != b.tracks.size()) {
        out << "track count " << a.tracks.size() << " vs " << b.tracks.size();
        return out.str();
    }
    for (std::size_t t = 0; t < a.tracks.size(); ++t) {
        const auto &ta = a.tracks[t], &tb = b.tracks[t];
        if (ta.handle != tb.handle || !(ta.props == tb.props)) {
            out << "track " << t << " differs (handle " << ta.handle << " vs " << tb.handle << ")";
            return out.str();
        }
        if (ta.blocks.size() != tb.blocks.size()) {
            out << "track " << t << ": block count " << ta.blocks.size() << " vs " << tb.blocks.size();
            return out.str();
        }
        for (std::size_t i = 0; i < ta.blocks.size(); ++i) {
            const auto &ba = ta.blocks[i], &bb = tb.blocks[i];
            if (ba.handle != bb.handle || !(ba.props == bb.props)) {
                out << "track " << t << " block " << i << " differs";
                return out.str();
            }
            if (ba.events.size() != bb.events.size()) {
                out << "track " << t << " block " << i << ": event count " << ba.events.size() << " vs "
                    << bb.events.size();
                return out.str();
            }
            for (std::size_t e = 0; e < ba.events.size(); ++e)
                if (!(ba.events[e] == bb.events[e])) {
                    // The text shows kind, time and handle even when the mismatch lies elsewhere,
                    // for instance in data1; equal pairs in the message point to such a field.
                    // Only the kinds are printed in hex.
                    const auto &ea = ba.events[e].event, &eb = bb.events[e].event;
                    out << "track " << t << " block " << i << " event " << e << ": kind " << std::hex << ea.kind << "/"
                        << eb.kind << std::dec << " time " << ea.time << "/" << eb.time << " handle "
                        << ba.events[e].handle << "/" << bb.events[e].handle;
                    return out.str();
                }
        }
    }
    return "";
}

} // namespace lyra::host
