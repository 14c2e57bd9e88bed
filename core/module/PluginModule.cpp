/*
 * Brackets the life of a library: resources are registered first, then the application is
 * attached, and destruction undoes both in reverse. Resources thus exist throughout InitInstance
 * and ExitInstance.
 */
#include "core/module/PluginModule.h"

#include "platform/afx/COleObjectFactory.h"
#include "platform/afx/CWinApp.h"

namespace lyra {

PluginModule::PluginModule(AFX_MODULE_STATE* state, std::span<const StringResource> english,
                           std::span<const StringResource> japanese)
    : state_(state) {
    // The sets are members, so the registered pointers stay valid until the destructor unregisters
    // them.
    english_.strings = english;
    japanese_.strings = japanese;
    start(english.empty() ? nullptr : &english_, japanese.empty() ? nullptr : &japanese_);
}

PluginModule::PluginModule(AFX_MODULE_STATE* state, const ResourceSet* english, const ResourceSet* japanese)
    : state_(state) {
    start(english, japanese);
}

void PluginModule::start(const ResourceSet* english, const ResourceSet* japanese) {
    const HMODULE module = state_->m_hCurrentInstanceHandle;
    if (english)
        registerResources(module, Language::English, english);
    if (japanese)
        registerResources(module, Language::Japanese, japanese);
    started_ = AfxDllProcessAttach(state_) != FALSE;
    if (!started_) {
        AFX_MANAGE_STATE(state_);
        // InitInstance may have registered factories before the start failed; they are revoked in
        // this library's own module state.
        COleObjectFactory::RevokeAll();
    }
}

PluginModule::~PluginModule() {
    if (started_)
        AfxDllProcessDetach(state_);
    unregisterResources(state_->m_hCurrentInstanceHandle);
}

} // namespace lyra
