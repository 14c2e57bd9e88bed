#include <gtest/gtest.h>

#include <optional>

#include "host/song/Song.h"

namespace {

// The host's walk cache knows a song by its address and revision. A song
// built where a freed one was (as the host does when it opens another song)
// must not be taken for it, even before either was edited.
TEST(SongRevision, ASongBuiltWhereAnotherWasNeverSharesItsRevision) {
    std::optional<lyra::host::Song> song;
    song.emplace();
    const auto* address = &*song;
    const UINT64 first = song->revision();
    song->touch();
    const UINT64 firstEdited = song->revision();
    song.reset();
    song.emplace();
    ASSERT_EQ(&*song, address);
    EXPECT_NE(song->revision(), first);
    EXPECT_NE(song->revision(), firstEdited);
    song->touch();
    EXPECT_NE(song->revision(), firstEdited);
}

} // namespace
