#pragma once
// CFormView: a scroll view whose window is a child dialog made from a
// template of the module's resources, so its controls, keyboard navigation
// (Tab, arrows, the default button through IsDialogMessage) and data
// exchange are a dialog's. The scroll sizes are the template's size; the
// controls' commands go to the view first, then to its frame.

#include "platform/afx/views/CScrollView.h"
#include "platform/win32/WinDialogs.h"

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)

public:
    using CWnd::Create;
    // Makes the child dialog inside pParentWnd with the id and rectangle;
    // the creation context's document takes the view. FALSE when the
    // template is missing or the dialog could not be made.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // Writes the members into the controls (UpdateData(FALSE)) then does
    // the view's first update.
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_nIDTemplate;
};
