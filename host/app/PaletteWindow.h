#pragma once
// A palette in a tool window of its own, reached only through COM as a host
// reaches a plug-in: the document created by its registered class id and
// connected to the song, its page named by ISpecifyPropertyPages, the page
// shown through IPropertyPage with the host's IPropertyPageSite.
//
// Order of the page's calls: SetPageSite, SetObjects(1, document),
// GetPageInfo (the window's size), Activate inside the tool window, Show;
// Move whenever the window is resized. Closing the window calls Deactivate
// and hides it; showing it again calls Activate. release() ends it all:
// Deactivate when active, SetObjects(0), SetPageSite(null), the page's last
// Release, Disconnect, the document's last Release.
//
// The tool window is owned by the host window, so the page's window has the
// host window as its grandparent: that is the window the plug-in's
// host-window hook watches.

#include <functional>
#include <memory>
#include <string>

#include "core/host/SeqInterfaces.h"
#include "host/app/AppWindow.h"
#include "host/app/PluginCatalog.h"
#include "host/songfile/DocumentState.h"
#include "platform/com/PropertyPages.h"

namespace lyra::host {
class SeqHost;
}

namespace lyra::host::app {

class PageSite;

class PaletteWindow final : public AppWindow {
public:
    static constexpr const char* kClassName = "LyraPaletteWindow";

    struct Hooks {
        // The site's TranslateAccelerator: the host's own keys (S_OK when used).
        std::function<HRESULT(MSG*)> translateHostKey;
        // The user closed the window.
        std::function<void(PaletteWindow&)> closed;
    };

    // Creates the document, connects it, gives it the stored state (when
    // there is one, before the page shows it), creates and activates the
    // page. Null, with a message for the user in error, when any step
    // fails; what was made is released again in the order above.
    static std::unique_ptr<PaletteWindow> open(SeqHost& host, HWND hostWindow, const PluginEntry& plugin, POINT at,
                                               Hooks hooks, const DocumentState* state, std::string* error);
    ~PaletteWindow() override;

    const PluginEntry& plugin() const { return plugin_; }
    IPropertyPage* page() const { return page_.get(); }
    IUnknown* document() const { return document_.get(); }
    // The document's persistence, for the song file; null when it has none.
    ComPtr<IPersistStream> persistence() const;
    // The page's own window (the child the page made in Activate), or null.
    HWND pageWindow() const;
    bool active() const { return active_; }
    // Activate (when deactivated) and show; Deactivate and hide.
    bool showPage();
    void hidePage();
    // What the page said through OnStatusChange, last.
    DWORD lastStatus() const;
    // The whole release sequence; the window is destroyed.
    void release();

    struct Key {}; // only open() makes one
    PaletteWindow(Key, SeqHost& host, PluginEntry plugin, Hooks hooks);

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool activate();
    // Grows the window when the page's controls reach past the size it reports.
    void fitToPage();

    SeqHost& host_;
    PluginEntry plugin_;
    Hooks hooks_;
    ComPtr<ISeqPlugin> document_;
    ComPtr<IPropertyPage> page_;
    ComPtr<PageSite> site_;
    SIZE size_{};
    bool connected_ = false;
    bool active_ = false;
};

} // namespace lyra::host::app
