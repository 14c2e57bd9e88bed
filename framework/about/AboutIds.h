#pragma once
// The controls and resources of the About box (resource IDD_ABOUT).

#include "platform/win32/WinTypes.h"

inline constexpr UINT IDI_PLUGIN = 1000;         // the plug-in's icon, in each plug-in's resources
inline constexpr UINT IDC_ABOUT_VERSION = 10013; // the version text (string IDS_VERSION)
