/*
 * Checks which controls each mode enables and where the focus moves next, using a plain list of
 * ids and enabled flags in place of windows. The list takes its flags from IsEnabledInMode, so the
 * focus cases rest on the mode rule as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bend/SlurlineIds.h"
#include "bend/model/ViewRules.h"

namespace {

using namespace slurline;

// The view's children in their layout order; group boxes have no id.
std::vector<ChildWindow> children(bool connectMode) {
    // The order matters, as the focus walk follows positions in this list, not ids.
    const int ids[] = {-1,   1502, 1503, 1504, -1,   1505, -1,   1506, 1507, 1508, -1,   1509, 1510, 1511, -1,
                       1512, 1513, 1514, -1,   1515, 1516, 1517, 1518, 1519, 1520, 1521, 1522, 1523, 1524};
    std::vector<ChildWindow> out;
    for (int id : ids)
        out.push_back({id, IsEnabledInMode(id, connectMode)});
    return out;
}

int indexOf(const std::vector<ChildWindow>& c, int id) {
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].id == id)
            return static_cast<int>(i);
    return -1;
}

TEST(ViewRulesTest, ConnectModeDisablesAddAndTheVerticalControlsOnly) {
    for (int id = 1502; id <= 1524; ++id) {
        EXPECT_TRUE(IsEnabledInMode(id, false)) << id;
        const bool disabled = id == IDC_PB_ADD || (id >= 1512 && id <= 1517);
        EXPECT_EQ(IsEnabledInMode(id, true), !disabled) << id;
    }
}

TEST(ViewRulesTest, ChangeFocusWalksListsSlidersAndEditsThenWraps) {
    struct Case {
        bool connectMode;
        int from;
        int to;
    };
    // The curve area, 1504, is passed over but can be a start. From 1510 Connect mode wraps to
    // 1502, because the later stops, 1512 to 1516, are disabled.
    const Case cases[] = {
        {false, 1502, 1503}, {false, 1503, 1505}, {false, 1507, 1509}, {false, 1510, 1512},
        {false, 1513, 1515}, {false, 1516, 1502}, {false, 1522, 1502}, {false, 1518, 1502},
        {false, 1504, 1505}, {true, 1510, 1502},  {true, 1509, 1510},
    };
    for (const Case& c : cases) {
        const auto kids = children(c.connectMode);
        EXPECT_EQ(NextFocusId(kids, indexOf(kids, c.from)), c.to) << c.from << (c.connectMode ? " connect" : "");
    }
    const auto kids = children(false);
    // Index -1, which indexOf also returns for an unknown id, starts the walk at the front.
    EXPECT_EQ(NextFocusId(kids, -1), IDC_PB_FOLDERS);
    EXPECT_EQ(NextFocusId(kids, 0), IDC_PB_FOLDERS); // from the first group box
}

} // namespace
