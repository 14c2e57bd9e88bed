/*
 * Works out which button gets the focus or the selection when a keyboard command arrives. Nothing
 * is stored: the caller passes the focused control and the current root, type and position, and
 * gets back a control id or a GroupStep. GroupOfButton maps an id to its group and ButtonOf maps a
 * group and index back to an id, so both depend on each group's ids being consecutive.
 */
#include "chord/view/ChordFocus.h"

#include "chord/StrumlineIds.h"

namespace strumline {
namespace {

UINT ButtonOf(ButtonGroup group, BYTE index) {
    switch (group) {
    case ButtonGroup::Root:
        return IDC_FIRST_ROOT + index;
    case ButtonGroup::Type:
        return IDC_FIRST_TYPE + index;
    // Leaves the switch for the return below, so that each path through the function has a result.
    case ButtonGroup::Position:
        break;
    }
    return IDC_FIRST_POSITION + index;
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
    if (controlId >= IDC_FIRST_ROOT && controlId < IDC_FIRST_ROOT + kRootCount) {
        return ButtonGroup::Root;
    }
    if (controlId >= IDC_FIRST_TYPE && controlId < IDC_FIRST_TYPE + kTypeCount) {
        return ButtonGroup::Type;
    }
    if (controlId >= IDC_FIRST_POSITION && controlId < IDC_FIRST_POSITION + kPositionCount) {
        return ButtonGroup::Position;
    }
    return std::nullopt;
}

std::optional<UINT> FocusTargetOf(UINT command, UINT focusedId, BYTE root, BYTE type, BYTE position) {
    switch (command) {
    case ID_FOCUS_ROOT:
        return ButtonOf(ButtonGroup::Root, root);
    case ID_FOCUS_TYPE:
        return ButtonOf(ButtonGroup::Type, type);
    case ID_FOCUS_POSITION:
        return ButtonOf(ButtonGroup::Position, position);
    case ID_FOCUS_NEXT: {
        const auto group = GroupOfButton(focusedId);
        if (group == ButtonGroup::Root) {
            return ButtonOf(ButtonGroup::Type, type);
        }
        if (group == ButtonGroup::Type) {
            return ButtonOf(ButtonGroup::Position, position);
        }
        // Position leads back to Root, and so does a focus outside all three groups.
        return ButtonOf(ButtonGroup::Root, root);
    }
    default:
        return std::nullopt;
    }
}

std::optional<GroupStep> StepOf(UINT command, UINT focusedId, BYTE root, BYTE type, BYTE position) {
    if (command != ID_STEP_DOWN && command != ID_STEP_UP) {
        return std::nullopt;
    }
    const auto group = GroupOfButton(focusedId);
    if (!group) {
        return std::nullopt;
    }
    BYTE index = *group == ButtonGroup::Root ? root : *group == ButtonGroup::Type ? type : position;
    if (command == ID_STEP_DOWN) {
        // The ends stop the step instead of wrapping: root 11 stays 11 on a step down, and a
        // GroupStep is still returned.
        if (index + 1 < CountOf(*group)) {
            ++index;
        }
    } else if (index > 0) {
        --index;
    }
    return GroupStep{*group, index, ButtonOf(*group, index)};
}

std::optional<BYTE> PositionOfCommand(UINT command) {
    // The lower bound is tested first, as the unsigned subtraction below would wrap for a smaller
    // id.
    if (command < ID_FIRST_POSITION || command >= ID_FIRST_POSITION + kPositionCount) {
        return std::nullopt;
    }
    return static_cast<BYTE>(command - ID_FIRST_POSITION);
}

} // namespace strumline
