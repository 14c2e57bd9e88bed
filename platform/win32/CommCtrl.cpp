/*
 * Both calls ensure the system window classes exist; dwICC is not read, so it selects nothing.
 */
#include "platform/win32/CommCtrl.h"

#include "platform/win32/controls/SystemClasses.h"

void InitCommonControls() { lyra::ensureSystemClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize < sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    lyra::ensureSystemClasses();
    return TRUE;
}
