#include "core/module/PluginModule.h"

#include "platform/afx/COleObjectFactory.h"
#include "platform/afx/CWinApp.h"

namespace lyra {

PluginModule::PluginModule(AFX_MODULE_STATE* state, std::span<const StringResource> english,
                           std::span<const StringResource> japanese)
    : state_(state) {
    english_.strings = english;
    japanese_.strings = japanese;
    const HMODULE module = state->m_hCurrentInstanceHandle;
    if (!english.empty())
        registerResources(module, Language::English, &english_);
    if (!japanese.empty())
        registerResources(module, Language::Japanese, &japanese_);
    started_ = AfxDllProcessAttach(state) != FALSE;
    if (!started_) {
        AFX_MANAGE_STATE(state);
        COleObjectFactory::RevokeAll();
    }
}

PluginModule::~PluginModule() {
    if (started_)
        AfxDllProcessDetach(state_);
    unregisterResources(state_->m_hCurrentInstanceHandle);
}

} // namespace lyra
