#pragma once
// Where the chord view's focus and step commands move the keyboard focus,
// and what the up and down commands select, from the control that has the
// focus now and the current chord.

#include <optional>

#include "chord/StrumlineIds.h"
#include "chord/vocab/ChordVocabulary.h"

namespace strumline {

enum class ButtonGroup { Root, Type, Position };

// The group a control id belongs to, if it is one of the chord buttons.
std::optional<ButtonGroup> GroupOfButton(UINT controlId);

// Commands 4066, 4067, 4068 and 4071: the button to focus. Tab goes from a
// root button to the current type, from a type button to the current
// position, and from anywhere else to the current root.
std::optional<UINT> FocusTargetOf(UINT command, UINT focusedId, BYTE root, BYTE type, BYTE position);

// Commands 4069 and 4070 with the focus on a chord button: the group and
// its new index, one down (stopping at the last) or up (stopping at 0).
// None with the focus elsewhere.
struct GroupStep {
    ButtonGroup group;
    BYTE index;
    UINT buttonId; // to check and focus
};
std::optional<GroupStep> StepOf(UINT command, UINT focusedId, BYTE root, BYTE type, BYTE position);

// Commands 4080, 4081, 4082: the position they select.
std::optional<BYTE> PositionOfCommand(UINT command);

} // namespace strumline
