#pragma once
// The host's IPropertyPageSite for one page: the user's locale, no page
// container, status changes kept, and the keys the page does not use handed
// to the host's own shortcut keys.

#include <functional>

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPages.h"

namespace lyra::host::app {

class PageSite final : public ComObject<SingleThreadedCount, IPropertyPageSite> {
public:
    explicit PageSite(std::function<HRESULT(MSG*)> translateHostKey) : translate_(std::move(translateHostKey)) {}

    STDMETHOD(OnStatusChange)(DWORD flags) override;
    STDMETHOD(GetLocaleID)(LCID* locale) override;
    STDMETHOD(GetPageContainer)(IUnknown** container) override;
    STDMETHOD(TranslateAccelerator)(MSG* msg) override;

    DWORD lastStatus() const { return status_; }
    int translateCalls() const { return translateCalls_; }

private:
    std::function<HRESULT(MSG*)> translate_;
    DWORD status_ = 0;
    int translateCalls_ = 0;
};

} // namespace lyra::host::app
