#include "bend/model/ViewRules.h"

#include <algorithm>
#include <array>

#include "bend/SlurlineIds.h"

namespace slurline {

namespace {

// The controls the focus walks through. The curve area, the spins, the
// buttons and the vertical rate spin are never reached this way.
constexpr std::array kFocusOrder = {
    IDC_PB_FOLDERS,     IDC_PB_FILES,          IDC_PB_DISPLAY,      IDC_PB_OFFSET_SLIDER,
    IDC_PB_OFFSET_EDIT, IDC_PB_RATE_SLIDER,    IDC_PB_RATE_EDIT,    IDC_PB_VRATE_SLIDER,
    IDC_PB_VRATE_EDIT,  IDC_PB_VOFFSET_SLIDER, IDC_PB_VOFFSET_EDIT,
};

} // namespace

bool IsEnabledInMode(int controlId, bool connectMode) {
    if (!connectMode)
        return true;
    return controlId != IDC_PB_ADD && (controlId < IDC_PB_VRATE_SLIDER || controlId > IDC_PB_VOFFSET_SPIN);
}

int NextFocusId(std::span<const ChildWindow> children, int focused) {
    if (focused < 0 || static_cast<std::size_t>(focused) >= children.size() || children[focused].id == IDC_PB_INSERT)
        return IDC_PB_FOLDERS;
    for (std::size_t i = static_cast<std::size_t>(focused) + 1; i < children.size(); ++i) {
        const ChildWindow& c = children[i];
        if (c.enabled && std::find(kFocusOrder.begin(), kFocusOrder.end(), c.id) != kFocusOrder.end())
            return c.id;
    }
    return IDC_PB_FOLDERS;
}

} // namespace slurline
