/*
 * Answers a property page's calls to its site: it keeps the latest status flags, gives the user's
 * locale, and hands keys to the callback given at construction.
 */
#include "host/app/PageSite.h"

#include "platform/win32/WinSystem.h"

namespace lyra::host::app {

HRESULT PageSite::OnStatusChange(DWORD flags) {
    status_ = flags;
    return S_OK;
}

HRESULT PageSite::GetLocaleID(LCID* locale) {
    if (!locale)
        return E_POINTER;
    *locale = GetUserDefaultLCID();
    return S_OK;
}

HRESULT PageSite::GetPageContainer(IUnknown** container) {
    if (!container)
        return E_POINTER;
    // The host has no property frame around its pages.
    *container = nullptr;
    return E_NOTIMPL;
}

HRESULT PageSite::TranslateAccelerator(MSG* msg) {
    ++translateCalls_;
    if (!msg)
        return E_POINTER;
    // With no callback the answer is S_FALSE: the key was not used.
    return translate_ ? translate_(msg) : S_FALSE;
}

} // namespace lyra::host::app
