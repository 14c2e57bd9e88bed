// A stand-in help viewer for the lookup tests: it answers a fixed handle
// that tells which library was loaded, and logs every call.

#include <string>

#include "platform/win32/HtmlHelp.h"

namespace {
std::string gLog;
}

extern "C" {

__attribute__((visibility("default"))) const char* FakeViewerLog() { return gLog.c_str(); }

#ifdef FAKE_VIEWER_ORDINAL
__attribute__((visibility("default"))) HWND LyraOrdinal14(HWND, LPCSTR file, UINT command, DWORD_PTR data)
#else
// Exported by name only: a caller that asks for ordinal 14 does not find it.
__attribute__((visibility("default"))) HWND HtmlHelpA(HWND, LPCSTR file, UINT command, DWORD_PTR data)
#endif
{
    gLog += std::to_string(command) + " " + std::to_string(data) + " " + (file ? file : "(null)") + "\n";
    return reinterpret_cast<HWND>(static_cast<DWORD_PTR>(FAKE_VIEWER_ANSWER));
}

} // extern "C"
