#pragma once
// The plug-ins' help: HtmlHelpA loaded at first use from the registered
// viewer library (or "hhctrl.ocx" by name), then kept for the process's
// life; and the help commands both pages share, on "Strumline.chm" in the
// module folder.

#include <mutex>

#include "platform/afx/CString.h"
#include "platform/win32/HtmlHelp.h"
#include "platform/win32/Module.h"

// The process's HtmlHelpA; 0 when the viewer cannot be had, then and on
// every later call, which does not try to load it again.
HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);

namespace lyra {

// One load of the viewer: tried at the first call, its outcome kept. The
// process has one (behind HtmlHelp); tests make their own.
class HtmlHelpLibrary {
public:
    HtmlHelpLibrary() = default;
    HtmlHelpLibrary(const HtmlHelpLibrary&) = delete;
    HtmlHelpLibrary& operator=(const HtmlHelpLibrary&) = delete;
    // The library stays loaded: the viewer may keep windows or threads.
    ~HtmlHelpLibrary() = default;

    HWND Call(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
    // Whether the first call has tried, and what it found.
    bool Tried() const;
    bool Loaded() const;

private:
    void Load();

    mutable std::mutex m_mutex;
    bool m_tried = false;
    HMODULE m_module = nullptr;
    HTMLHELPPROCA m_entry = nullptr;
};

// The instance behind HtmlHelp.
HtmlHelpLibrary& ProcessHtmlHelp();

} // namespace lyra

// The help file both plug-ins open, in their module folder.
constexpr const char* HELP_FILE_NAME = "Strumline.chm";
CString HelpFilePath(const CString& moduleFolder);

// Online Manual: the default topic, then the table of contents.
// Failures are not reported: the commands then show nothing.
void ShowOnlineManual(const CString& moduleFolder, lyra::HtmlHelpLibrary& help = lyra::ProcessHtmlHelp());
// Index: the keyword index.
void ShowHelpIndex(const CString& moduleFolder, lyra::HtmlHelpLibrary& help = lyra::ProcessHtmlHelp());
// Context help for a help context number; the manual has no context map,
// so the viewer opens it where it opens by default.
void ShowContextHelp(const CString& moduleFolder, DWORD context, lyra::HtmlHelpLibrary& help = lyra::ProcessHtmlHelp());
