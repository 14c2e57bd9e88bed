#pragma once
// The dialog manager: the dialog class "#32770", dialogs built from
// templates, the modal loop and keyboard navigation (WinDialogs.h).

#include "platform/win32/WinUser.h"

namespace lyra {

struct DialogState {
    HFONT font = nullptr; // the template's font (owned when ownsFont), or null: the system font
    bool ownsFont = false;
    WORD defaultId = 0; // DM_SETDEFID; 0: the control with BS_DEFPUSHBUTTON
    HWND savedFocus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr; // enabled again when the modal dialog ends
};

// The state kept in the dialog window's last extra slot.
constexpr int kDialogStateSlot = 24;
DialogState* dialogState(HWND dialog);

// Puts the focus on a control the way keyboard navigation does: an edit's
// whole text is selected.
void focusDialogControl(HWND dialog, HWND control);

ATOM registerDialogClass();

} // namespace lyra
