#pragma once
// The class library's own identifiers: the child windows of a frame, the
// framework's commands and the framework's strings. An application that
// wants the framework's texts ("Ready" in the message bar, the name of the
// hide command of a floating bar's menu) puts them in its string table under
// these ids.

#include "platform/win32/WinTypes.h"

// ---- child windows of a frame ---------------------------------------------------
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802;
constexpr UINT AFX_IDW_RESIZE_BAR = 0xE803;
constexpr UINT AFX_IDW_REBAR = 0xE804;
constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
// The view (the one pane of a frame).
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

// ---- commands ---------------------------------------------------------------------
constexpr UINT ID_CONTEXT_HELP = 0xE145; // 57669: Shift+F1, the help cursor
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT ID_SEPARATOR = 0;

// ---- strings ------------------------------------------------------------------------
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;     // the message bar's text when nothing is going on
constexpr UINT AFX_IDS_HELPMODEMESSAGE = 0xE002; // ... while the help cursor is up
constexpr UINT AFX_IDS_HIDE = 0xF011;            // 61457: the hide command of a floating bar's menu
