#pragma once
// The curve view's rules that need no window: which controls Connect mode
// disables, and where the Change Focus command moves the focus.

#include <span>

namespace slurline {

// Connect mode disables the Add button and the vertical rate and offset
// controls; nothing else is ever disabled.
bool IsEnabledInMode(int controlId, bool connectMode);

struct ChildWindow {
    int id;
    bool enabled;
};

// children: the view's child windows in their order; focused: the index of
// the child that has the focus, or -1 when the focus is not on one of them.
// Answers the id of the control that gets the focus: the first enabled child
// after the focused one that is a list, a slider or a value edit box; the
// category list when none follows, when the focus is elsewhere or when it is
// on the Insert button.
int NextFocusId(std::span<const ChildWindow> children, int focused);

} // namespace slurline
