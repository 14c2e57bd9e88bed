#include "chord/view/ChordFocus.h"

#include <gtest/gtest.h>

namespace strumline {
namespace {

constexpr UINT kFretboardControl = 4056;
constexpr UINT kRootB = 4012, kTypeMaj = 4016, kTypeCc = 4050, kPositionLoButton = 4053;

TEST(FocusCommands, FocusTheCurrentButtonOfAGroup) {
    // Current chord: F (5), m7 (10), "Custom".
    EXPECT_EQ(FocusTargetOf(kFocusRootCommand, kFretboardControl, 5, 10, 2), 4006u);
    EXPECT_EQ(FocusTargetOf(kFocusTypeCommand, kFretboardControl, 5, 10, 2), 4026u);
    EXPECT_EQ(FocusTargetOf(kFocusPositionCommand, kFretboardControl, 5, 10, 2), 4054u);
    EXPECT_EQ(FocusTargetOf(kStepDownCommand, kFretboardControl, 5, 10, 2), std::nullopt);
}

TEST(FocusCommands, TabGoesRootTypePositionAndBackToRoot) {
    EXPECT_EQ(FocusTargetOf(kFocusNextCommand, 4001, 5, 10, 2), 4026u);
    EXPECT_EQ(FocusTargetOf(kFocusNextCommand, 4030, 5, 10, 2), 4054u);
    EXPECT_EQ(FocusTargetOf(kFocusNextCommand, 4054, 5, 10, 2), 4006u);
    EXPECT_EQ(FocusTargetOf(kFocusNextCommand, kFretboardControl, 5, 10, 2), 4006u);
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
        {kStepDownCommand, kRootB, ButtonGroup::Root, 11, 4012},
        {kStepUpCommand, kRootB, ButtonGroup::Root, 10, 4011},
        {kStepUpCommand, kTypeMaj, ButtonGroup::Type, 0, 4016},
        {kStepDownCommand, kTypeCc, ButtonGroup::Type, 1, 4017}, // from the current type, not the focused one
        {kStepDownCommand, kPositionLoButton, ButtonGroup::Position, 2, 4054},
        {kStepUpCommand, kPositionLoButton, ButtonGroup::Position, 0, 4052},
    };
    for (const Case& c : cases) {
        const auto step = StepOf(c.command, c.focused, 11, 0, kPositionLo);
        ASSERT_TRUE(step) << c.focused;
        EXPECT_EQ(step->group, c.group);
        EXPECT_EQ(step->index, c.index) << c.focused;
        EXPECT_EQ(step->buttonId, c.button);
    }
    EXPECT_EQ(StepOf(kStepDownCommand, kFretboardControl, 11, 0, 1), std::nullopt);
    EXPECT_EQ(StepOf(kStepUpCommand, 4051, 11, 0, 1), std::nullopt); // the label
    EXPECT_EQ(StepOf(kStepDownCommand, 4055, 11, 0, 1), std::nullopt);
}

TEST(PositionCommands, HLCSelectTheThreePositions) {
    EXPECT_EQ(PositionOfCommand(4080), kPositionHi);
    EXPECT_EQ(PositionOfCommand(4081), kPositionLo);
    EXPECT_EQ(PositionOfCommand(4082), kPositionCustom);
    EXPECT_EQ(PositionOfCommand(4083), std::nullopt);
    EXPECT_EQ(PositionOfCommand(4079), std::nullopt);
}

} // namespace
} // namespace strumline
