#pragma once
// The demo's main window: a menu strip drawn from the menu resource whose
// drop-downs are owner-drawn, text in the Western and the Japanese font, XOR
// lines with a marker the arrow keys move, masked bitmaps placed by clicks,
// 3-D edges, and a status line telling the last key and click.

#include "platform/win32/Windows.h"

namespace demo {

void registerDemoWindowClass(HINSTANCE instance);
HWND createDemoWindow(HINSTANCE instance, int x, int y, int width, int height);
// Opens the top-level menu at index (as a click on it does).
void openDemoMenu(HWND window, int index);
// The accelerator table the message loop translates with.
HACCEL demoAccelerators(HINSTANCE instance);

} // namespace demo
