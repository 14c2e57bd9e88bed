#include "chord/view/ChordFocus.h"

namespace strumline {
namespace {

UINT ButtonOf(ButtonGroup group, BYTE index) {
    switch (group) {
    case ButtonGroup::Root:
        return kFirstRootButton + index;
    case ButtonGroup::Type:
        return kFirstTypeButton + index;
    case ButtonGroup::Position:
        break;
    }
    return kFirstPositionButton + index;
}

BYTE CountOf(ButtonGroup group) {
    switch (group) {
    case ButtonGroup::Root:
        return kRootCount;
    case ButtonGroup::Type:
        return kTypeCount;
    case ButtonGroup::Position:
        break;
    }
    return kPositionCount;
}

} // namespace

std::optional<ButtonGroup> GroupOfButton(UINT controlId) {
    if (controlId >= kFirstRootButton && controlId < kFirstRootButton + kRootCount) {
        return ButtonGroup::Root;
    }
    if (controlId >= kFirstTypeButton && controlId < kFirstTypeButton + kTypeCount) {
        return ButtonGroup::Type;
    }
    if (controlId >= kFirstPositionButton && controlId < kFirstPositionButton + kPositionCount) {
        return ButtonGroup::Position;
    }
    return std::nullopt;
}

std::optional<UINT> FocusTargetOf(UINT command, UINT focusedId, BYTE root, BYTE type, BYTE position) {
    switch (command) {
    case kFocusRootCommand:
        return ButtonOf(ButtonGroup::Root, root);
    case kFocusTypeCommand:
        return ButtonOf(ButtonGroup::Type, type);
    case kFocusPositionCommand:
        return ButtonOf(ButtonGroup::Position, position);
    case kFocusNextCommand: {
        const auto group = GroupOfButton(focusedId);
        if (group == ButtonGroup::Root) {
            return ButtonOf(ButtonGroup::Type, type);
        }
        if (group == ButtonGroup::Type) {
            return ButtonOf(ButtonGroup::Position, position);
        }
        return ButtonOf(ButtonGroup::Root, root);
    }
    default:
        return std::nullopt;
    }
}

std::optional<GroupStep> StepOf(UINT command, UINT focusedId, BYTE root, BYTE type, BYTE position) {
    if (command != kStepDownCommand && command != kStepUpCommand) {
        return std::nullopt;
    }
    const auto group = GroupOfButton(focusedId);
    if (!group) {
        return std::nullopt;
    }
    BYTE index = *group == ButtonGroup::Root ? root : *group == ButtonGroup::Type ? type : position;
    if (command == kStepDownCommand) {
        if (index + 1 < CountOf(*group)) {
            ++index;
        }
    } else if (index > 0) {
        --index;
    }
    return GroupStep{*group, index, ButtonOf(*group, index)};
}

std::optional<BYTE> PositionOfCommand(UINT command) {
    if (command < kFirstPositionCommand || command >= kFirstPositionCommand + kPositionCount) {
        return std::nullopt;
    }
    return static_cast<BYTE>(command - kFirstPositionCommand);
}

} // namespace strumline
