// Pictures of the pitch-bend page for the documentation, in English and
// Japanese: the demo song's melody note before its bends, a glide curve
// placed on it in Connect mode, the focus on the curve area.
// LYRA_BEND_SCREENSHOTS names the folder (docs/); else a scratch folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/midi/MidiFile.h"
#include "host/transport/Transport.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/gdi/Surface.h"
#include "support/PageHost.h"

namespace {

using lyra::Language;
using lyra::test::PageHost;
using lyra::test::Palette;

class BendPagePictures : public testing::TestWithParam<Language> {
protected:
    std::filesystem::path Folder() const {
        const char* out = std::getenv("LYRA_BEND_SCREENSHOTS");
        return out ? std::filesystem::path(out) : scratch.path();
    }
    // Selects the melody's note of key 71 at tick 14400; its next note and
    // the song's two bends follow it.
    bool selectDemoNote(lyra::host::SeqHost& song) {
        for (const auto& track : song.song().tracks())
            for (const auto& block : track->blocks)
                for (const auto& [key, e] : block->events)
                    if (e.kind == SEQEV_NOTE && key.time == 14400 && e.data1 == 71)
                        return song.selectOnly({track->handle, block->handle, key.handle}) == S_OK;
        return false;
    }
    void clickItem(PageHost& host, const char* text, int list) {
        const auto index =
            SendMessage(host.child(list), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ASSERT_GE(index, 0) << text;
        RECT r{};
        SendMessage(host.child(list), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(host.child(list), &p);
        host.click(p);
        host.advance(1000);
    }
    lyra::test::ScratchDir scratch{"bend-pictures"};
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, BendPagePictures, testing::Values(Language::English, Language::Japanese),
                         [](const auto& info) { return info.param == Language::English ? "English" : "Japanese"; });

TEST_P(BendPagePictures, AGlideInConnectModeOverTheDemoSong) {
    PageHost host(Palette::Bend, GetParam());
    ASSERT_TRUE(host.loaded());
    host.song().transport().useManualClock();
    std::string error;
    ASSERT_TRUE(lyra::host::loadMidiFile(host.song(), LYRA_SOURCE_DIR "/songs/demo.mid", &error)) << error;
    ASSERT_TRUE(selectDemoNote(host.song()));
    ASSERT_EQ(host.open(), S_OK);
    clickItem(host, "Glide", 1502);
    clickItem(host, "Smooth.mid", 1503);
    host.click(PageHost::centreOf(host.child(1518))); // Connect
    host.advance(1000);
    ASSERT_EQ(SendMessage(host.child(1518), BM_GETCHECK, 0, 0), BST_CHECKED);
    // The focus on the curve area: a click where the end marker is keeps it
    // there.
    lyra::Desktop::instance().compose();
    POINT at{0, 150};
    for (int x = 299; x > 0; --x) {
        POINT p{x, 150};
        ClientToScreen(host.child(1504), &p);
        if (lyra::toColorRef(lyra::Desktop::instance().screen().pixel(p.x, p.y)) == RGB(255, 0, 0)) {
            at = POINT{x, 150};
            break;
        }
    }
    ASSERT_GT(at.x, 0) << "the end marker is shown";
    ClientToScreen(host.child(1504), &at);
    host.click(at);
    host.advance(1000);
    ASSERT_EQ(GetFocus(), host.child(1504));
    const char* suffix = GetParam() == Language::Japanese ? "-ja" : "-en";
    const auto file = Folder() / (std::string("bend-page") + suffix + ".png");
    EXPECT_TRUE(host.screenshot(file));
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
