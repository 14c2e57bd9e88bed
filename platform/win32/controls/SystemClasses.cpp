#include "platform/win32/controls/SystemClasses.h"

#include <mutex>

#include "platform/win32/controls/button/Button.h"
#include "platform/win32/controls/combobox/ComboBox.h"
#include "platform/win32/controls/dialog/Dialog.h"
#include "platform/win32/controls/edit/Edit.h"
#include "platform/win32/controls/hotkey/HotKey.h"
#include "platform/win32/controls/listbox/ListBox.h"
#include "platform/win32/controls/listview/ListView.h"
#include "platform/win32/controls/rebar/Rebar.h"
#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/controls/static/Static.h"
#include "platform/win32/controls/toolbar/Toolbar.h"
#include "platform/win32/controls/tooltip/Tooltip.h"
#include "platform/win32/controls/trackbar/Trackbar.h"
#include "platform/win32/controls/updown/UpDown.h"

namespace lyra {

namespace {

// One row per control: the function that registers its class through
// registerSystemClass (window/WindowClass.h). Keep the rows in the order the
// controls' folders are listed in docs/window-system.md.
using RegisterFn = ATOM (*)();
constexpr RegisterFn kSystemClasses[] = {
    registerEditClass,      // "EDIT"
    registerListBoxClass,   // "LISTBOX"
    registerComboListClass, // "ComboLBox", the list a combo box drops down
    registerComboBoxClass,  // "COMBOBOX"
    registerListViewClass,  // "SysListView32"
    registerScrollBarClass, // "SCROLLBAR"
    registerButtonClass,    // "BUTTON"
    registerStaticClass,    // "STATIC"
    registerDialogClass,    // the dialog class
    registerToolbarClass,   // "ToolbarWindow32"
    registerTooltipClass,   // "tooltips_class32"
    registerRebarClass,     // "ReBarWindow32"
    registerTrackbarClass,  // "msctls_trackbar32"
    registerUpDownClass,    // "msctls_updown32"
    registerHotKeyClass,    // "msctls_hotkey32"
};

} // namespace

void ensureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (RegisterFn fn : kSystemClasses)
            if (fn)
                fn();
    });
}

} // namespace lyra
