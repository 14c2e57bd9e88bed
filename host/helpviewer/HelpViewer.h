#pragma once
// The help viewer library's entry points. HtmlHelpA (also its ordinal 14)
// opens a compiled help file's default topic, contents or index in the
// user's web browser: the topics are extracted to
// $XDG_CACHE_HOME/lyra/help/<file name without extension>/ (or
// ~/.cache/...) and the page is handed to the browser command, "xdg-open" or
// the program $LYRA_HELP_BROWSER names, run without a shell with the page's
// path as its one argument. It shows nothing when it cannot.

#include "platform/win32/HtmlHelp.h"
#include "platform/win32/WinError.h"

extern "C" {
// Answers null: there is no help window to hand back.
HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
// Register and unregister the library as the in-process server of the
// HTML Help class, as the host's installation step and lyra-regsvr do.
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
// Waits up to timeoutMs for every browser command started so far to end;
// TRUE when none is left running.
BOOL LyraHelpViewerWait(DWORD timeoutMs);
}
