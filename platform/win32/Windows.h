#pragma once
// Everything the stand-in offers of the Win32 user and GDI interfaces, for
// code written against them.

#include "platform/win32/CommDlg.h"
#include "platform/win32/Module.h"
#include "platform/win32/WinError.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinSound.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/resource/Resources.h"
#include "platform/win32/thread/Threads.h"
