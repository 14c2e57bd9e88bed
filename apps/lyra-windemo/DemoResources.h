#pragma once
// The demo's resources: its menu, accelerators, strings and the dot bitmap.

#include "platform/win32/Windows.h"

namespace demo {

constexpr UINT IDS_CAPTION = 1;
constexpr UINT IDS_STATUS_READY = 2;
constexpr UINT IDM_MAIN = 100;
constexpr UINT IDA_MAIN = 101;
constexpr UINT IDB_DOT = 200;
constexpr UINT IDB_DOT_MASK = 201;

constexpr UINT ID_DOTS = 1001;
constexpr UINT ID_CLEAR = 1002;
constexpr UINT ID_JAPANESE = 1003;
constexpr UINT ID_GRAYED = 1004;
constexpr UINT ID_EXIT = 1005;
constexpr UINT ID_ABOUT = 1006;

void registerDemoResources(HMODULE module);

} // namespace demo
