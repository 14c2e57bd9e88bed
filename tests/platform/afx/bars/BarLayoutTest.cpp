// The arithmetic of bars and docking: the parts bars take of a frame, the
// rows of a dock bar, where drops go and which dock bar an outline is over.

#include <gtest/gtest.h>

#include "platform/afx/bars/BarLayout.h"
#include "platform/afx/bars/BarStyles.h"

namespace {

using namespace lyra::afx;

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string show(const RECT& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}
LONG area(const RECT& r) { return std::max<LONG>(0, r.right - r.left) * std::max<LONG>(0, r.bottom - r.top); }

TEST(BarSpace, EachAlignmentTakesItsEdgeAcrossWhatRemains) {
    struct Case {
        DWORD style;
        SIZE size;
        RECT bar;
        RECT left;
    };
    const Case cases[] = {
        {CBRS_TOP, {100, 30}, {10, 20, 410, 50}, {10, 50, 410, 320}},
        {CBRS_BOTTOM, {100, 30}, {10, 290, 410, 320}, {10, 20, 410, 290}},
        {CBRS_LEFT, {40, 10}, {10, 20, 50, 320}, {50, 20, 410, 320}},
        {CBRS_RIGHT, {40, 10}, {370, 20, 410, 320}, {10, 20, 370, 320}},
        {CBRS_TOP, {100, 900}, {10, 20, 410, 320}, {10, 320, 410, 320}},   // no more than there is
        {CBRS_LEFT, {-5, 10}, {10, 20, 10, 320}, {10, 20, 410, 320}},      // nothing for a negative size
        {CBRS_BORDER_ANY, {40, 40}, {10, 20, 10, 20}, {10, 20, 410, 320}}, // not aligned: nothing
    };
    for (const Case& c : cases) {
        RECT remaining{10, 20, 410, 320};
        const RECT bar = takeBarSpace(remaining, c.style, c.size);
        EXPECT_TRUE(same(bar, c.bar)) << std::hex << c.style << " bar " << show(bar);
        EXPECT_TRUE(same(remaining, c.left)) << std::hex << c.style << " left " << show(remaining);
    }
}

TEST(BarSpace, BarsTakenInTurnTileTheClientAreaWithTheRemainder) {
    const struct {
        DWORD style;
        SIZE size;
    } bars[] = {{CBRS_TOP, {0, 26}}, {CBRS_BOTTOM, {0, 20}}, {CBRS_LEFT, {30, 0}},
                {CBRS_TOP, {0, 26}}, {CBRS_RIGHT, {500, 0}}, {CBRS_BOTTOM, {0, 400}}};
    const RECT client{0, 0, 300, 200};
    RECT remaining = client;
    std::vector<RECT> taken;
    for (const auto& b : bars)
        taken.push_back(takeBarSpace(remaining, b.style, b.size));
    taken.push_back(remaining);
    LONG total = 0;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const RECT& r = taken[i];
        EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << i << " " << show(r);
        EXPECT_LE(r.left, r.right);
        EXPECT_LE(r.top, r.bottom);
        for (std::size_t j = 0; j < i; ++j) {
            RECT overlap{std::max(r.left, taken[j].left), std::max(r.top, taken[j].top),
                         std::min(r.right, taken[j].right), std::min(r.bottom, taken[j].bottom)};
            EXPECT_EQ(area(overlap), 0) << i << " meets " << j;
        }
        total += area(r);
    }
    EXPECT_EQ(total, area(client));
}

TEST(DockRows, BarsStartWhereTheyWantWhenThereIsRoomAndNeverOverlap) {
    // One row 300 long: a bar that wants 50, one that wants 20 (taken: it
    // follows the first), one that wants 280 (pulled back to end at 300).
    const DockRows rows = {{{100, 26, 50}, {60, 22, 20}, {40, 24, 280}}, {}, {{80, 30, -1}}};
    const DockRowsLayout layout = layoutDockRows(rows, 300);
    EXPECT_EQ(layout.along[0], (std::vector<LONG>{50, 150, 260}));
    EXPECT_EQ(layout.along[2], (std::vector<LONG>{0}));
    EXPECT_EQ(layout.rowThickness, (std::vector<LONG>{26, 0, 30}));
    EXPECT_EQ(layout.across, (std::vector<LONG>{0, 26, 26}));
    EXPECT_EQ(layout.thickness, 56);

    // Too full a row runs past the end rather than over a neighbour.
    const DockRows full = {{{200, 20, 0}, {200, 20, 0}}};
    const DockRowsLayout over = layoutDockRows(full, 300);
    EXPECT_EQ(over.along[0], (std::vector<LONG>{0, 200}));
    EXPECT_EQ(layoutDockRows({}, 300).thickness, 0) << "an empty dock bar takes no room";
}

TEST(DockRows, ADropGoesIntoTheRowUnderItsMiddleOrIntoANewRowOutside) {
    const DockRows rows = {{{100, 26, 0}, {100, 26, 150}}, {{80, 30, 0}}};
    const DockRowsLayout layout = layoutDockRows(rows, 400);
    struct Case {
        LONG along, across;
        DockInsertion where;
    };
    const Case cases[] = {
        {10, 5, {0, 0, false}},   // before the first bar's middle
        {120, 5, {0, 1, false}},  // between the two
        {390, 25, {0, 2, false}}, // after both, still in the row
        {30, 26, {1, 0, false}},  // the second row starts at 26
        {100, 40, {1, 1, false}}, //
        {10, -3, {0, 0, true}},   // outside the inner edge: a row of its own first
        {10, 56, {2, 0, true}},   // past the last row: a row of its own last
        {10, 400, {2, 0, true}},  //
    };
    for (const Case& c : cases) {
        const DockInsertion got = findDockInsertion(rows, layout, c.along, c.across);
        EXPECT_EQ(got, c.where) << c.along << "," << c.across << " -> row " << got.row << " index " << got.index
                                << (got.newRow ? " new" : "");
    }
    EXPECT_EQ(findDockInsertion({}, layoutDockRows({}, 400), 0, 0), (DockInsertion{0, 0, true}));
}

TEST(DockTargets, AnOutlineDocksIntoTheFirstAllowedDockBarItMeets) {
    // A frame client area 0,0 - 400,300 on the screen, all four dock bars
    // empty, each reaching 12 pixels in.
    const std::vector<DockTarget> targets = {
        {CBRS_ALIGN_TOP, dockHitRect({0, 0, 400, 0}, CBRS_ALIGN_TOP, 12)},
        {CBRS_ALIGN_BOTTOM, dockHitRect({0, 300, 400, 300}, CBRS_ALIGN_BOTTOM, 12)},
        {CBRS_ALIGN_LEFT, dockHitRect({0, 0, 0, 300}, CBRS_ALIGN_LEFT, 12)},
        {CBRS_ALIGN_RIGHT, dockHitRect({400, 0, 400, 300}, CBRS_ALIGN_RIGHT, 12)},
    };
    EXPECT_TRUE(same(targets[1].hit, {0, 288, 400, 300}));
    EXPECT_TRUE(same(targets[3].hit, {388, 0, 400, 300}));
    struct Case {
        RECT horz, vert;
        DWORD dockStyle;
        int target;
    };
    const Case cases[] = {
        {{50, -10, 150, 16}, {50, -10, 76, 90}, CBRS_ALIGN_ANY, 0},      // over the top edge
        {{50, 290, 150, 316}, {50, 250, 76, 350}, CBRS_ALIGN_ANY, 1},    // over the bottom
        {{-20, 100, 80, 126}, {-6, 60, 20, 160}, CBRS_ALIGN_ANY, 2},     // the left: by the vertical outline
        {{100, 100, 200, 126}, {150, 60, 176, 160}, CBRS_ALIGN_ANY, -1}, // the middle of the frame
        {{2, -10, 102, 16}, {2, -10, 28, 90}, CBRS_ALIGN_LEFT, 2},       // the top refused: the left takes it
        {{50, -10, 150, 16}, {90, -10, 116, 90}, CBRS_ALIGN_BOTTOM, -1},
        {{50, -10, 150, 16}, {50, -10, 76, 90}, 0, -1},               // docking not allowed at all
        {{390, 20, 490, 46}, {395, 20, 421, 120}, CBRS_ALIGN_ANY, 3}, // the right
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseDockTarget(targets, c.horz, c.vert, c.dockStyle), c.target)
            << show(c.horz) << " " << std::hex << c.dockStyle;
}

TEST(DockTargets, AFullDockBarIsHitOverItsWholeDepth) {
    EXPECT_TRUE(same(dockHitRect({0, 0, 400, 52}, CBRS_ALIGN_TOP, 12), {0, 0, 400, 52}));
    EXPECT_TRUE(same(dockHitRect({0, 0, 30, 300}, CBRS_ALIGN_LEFT, 12), {0, 0, 30, 300}));
}

TEST(DragOutline, KeepsTheGrabPointAtItsPlaceInsideTheOutline) {
    struct Case {
        POINT grab, offset;
        SIZE size;
        RECT outline;
    };
    const Case cases[] = {
        {{200, 100}, {10, 5}, {120, 26}, {190, 95, 310, 121}},
        {{200, 100}, {110, 5}, {26, 90}, {175, 95, 201, 185}}, // turned vertical: pulled in
        {{200, 100}, {-4, 30}, {50, 20}, {200, 81, 250, 101}},
    };
    for (const Case& c : cases) {
        const RECT r = outlineAround(c.grab, c.offset, c.size);
        EXPECT_TRUE(same(r, c.outline)) << show(r);
        EXPECT_TRUE(c.grab.x >= r.left && c.grab.x < r.right && c.grab.y >= r.top && c.grab.y < r.bottom);
    }
}

} // namespace
