/*
 * Checks the pure functions that turn keyboard commands into a button to focus, a step inside a
 * button group, or a position. They take the command, the focused control's id and the current
 * root, type and position as plain numbers, so no window is needed. Commands or controls that do
 * not apply give nullopt, which the tests check beside the valid cases.
 */
#include "chord/view/ChordFocus.h"

#include <gtest/gtest.h>

#include "chord/StrumlineIds.h"

namespace strumline {
namespace {

constexpr UINT kFretboardControl = 4056;
constexpr UINT kRootB = IDC_FIRST_ROOT + 11, kTypeMaj = IDC_FIRST_TYPE, kTypeCc = IDC_FIRST_TYPE + 34,
               kPositionLoButton = IDC_FIRST_POSITION + kPositionLo;

TEST(FocusCommands, FocusTheCurrentButtonOfAGroup) {
    // Current chord: F (5), m7 (10), "Custom".
    EXPECT_EQ(FocusTargetOf(ID_FOCUS_ROOT, kFretboardControl, 5, 10, 2), 4006u);
    EXPECT_EQ(FocusTargetOf(ID_FOCUS_TYPE, kFretboardControl, 5, 10, 2), 4026u);
    EXPECT_EQ(FocusTargetOf(ID_FOCUS_POSITION, kFretboardControl, 5, 10, 2), 4054u);
    EXPECT_EQ(FocusTargetOf(ID_STEP_DOWN, kFretboardControl, 5, 10, 2), std::nullopt);
}

TEST(FocusCommands, TabGoesRootTypePositionAndBackToRoot) {
    // The focused button decides just which group comes next. Focus on root 0 still leads to the
    // current type 10, and a control outside the groups starts the cycle at the root.
    EXPECT_EQ(FocusTargetOf(ID_FOCUS_NEXT, 4001, 5, 10, 2), 4026u);
    EXPECT_EQ(FocusTargetOf(ID_FOCUS_NEXT, 4030, 5, 10, 2), 4054u);
    EXPECT_EQ(FocusTargetOf(ID_FOCUS_NEXT, 4054, 5, 10, 2), 4006u);
    EXPECT_EQ(FocusTargetOf(ID_FOCUS_NEXT, kFretboardControl, 5, 10, 2), 4006u);
}

TEST(StepCommands, MoveWithinTheFocusedGroupAndStopAtItsEnds) {
    struct Case {
        UINT command;
        UINT focused;
        ButtonGroup group;
        BYTE index;
        UINT button;
    };
    // Current chord: B (11), Maj (0), "Lo".
    const Case cases[] = {
        {ID_STEP_DOWN, kRootB, ButtonGroup::Root, 11, 4012},
        {ID_STEP_UP, kRootB, ButtonGroup::Root, 10, 4011},
        {ID_STEP_UP, kTypeMaj, ButtonGroup::Type, 0, 4016},
        {ID_STEP_DOWN, kTypeCc, ButtonGroup::Type, 1, 4017}, // from the current type, not the focused one
        {ID_STEP_DOWN, kPositionLoButton, ButtonGroup::Position, 2, 4054},
        {ID_STEP_UP, kPositionLoButton, ButtonGroup::Position, 0, 4052},
    };
    for (const Case& c : cases) {
        // Root 11 is the last and type 0 the first, so those steps hold their index instead of
        // wrapping. Position 1 has a neighbour on both sides.
        const auto step = StepOf(c.command, c.focused, 11, 0, kPositionLo);
        ASSERT_TRUE(step) << c.focused;
        EXPECT_EQ(step->group, c.group);
        EXPECT_EQ(step->index, c.index) << c.focused;
        EXPECT_EQ(step->buttonId, c.button);
    }
    EXPECT_EQ(StepOf(ID_STEP_DOWN, kFretboardControl, 11, 0, 1), std::nullopt);
    EXPECT_EQ(StepOf(ID_STEP_UP, 4051, 11, 0, 1), std::nullopt); // the label
    EXPECT_EQ(StepOf(ID_STEP_DOWN, 4055, 11, 0, 1), std::nullopt);
}

TEST(PositionCommands, HLCSelectTheThreePositions) {
    EXPECT_EQ(PositionOfCommand(ID_POSITION_HI), kPositionHi);
    EXPECT_EQ(PositionOfCommand(ID_POSITION_LO), kPositionLo);
    EXPECT_EQ(PositionOfCommand(ID_POSITION_CUSTOM), kPositionCustom);
    // One id beyond either end must give nothing, which pins both bounds of the range.
    EXPECT_EQ(PositionOfCommand(ID_LAST_POSITION + 1), std::nullopt);
    EXPECT_EQ(PositionOfCommand(ID_FIRST_POSITION - 1), std::nullopt);
}

} // namespace
} // namespace strumline
