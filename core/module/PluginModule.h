#pragma once
// The start and end of a plug-in library. Each library defines one as the
// last of its static objects, after its factories and application object:
// its construction registers the library's string tables under the module
// handle and starts the application (InitInstance); its destruction, when
// the library is unloaded, ends the application (ExitInstance) and takes
// the tables back.

#include <span>

#include "platform/afx/AfxModuleState.h"
#include "platform/win32/resource/Resources.h"

namespace lyra {

class PluginModule {
public:
    // A language without strings gets no table (the other one stands in).
    PluginModule(AFX_MODULE_STATE* state, std::span<const StringResource> english,
                 std::span<const StringResource> japanese);
    // Whole resource sets (strings, menus, accelerators ...); a null set is
    // left out. The sets must outlive the module.
    PluginModule(AFX_MODULE_STATE* state, const ResourceSet* english, const ResourceSet* japanese);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // False when InitInstance refused; the library then offers no classes.
    bool started() const { return started_; }

private:
    void start(const ResourceSet* english, const ResourceSet* japanese);

    AFX_MODULE_STATE* state_;
    ResourceSet english_{};
    ResourceSet japanese_{};
    bool started_ = false;
};

} // namespace lyra
