#pragma once
// A view that shows nothing but the face colour: what a page shows where its
// plug-in's own view is not yet put in.

#include "platform/afx/CView.h"

class CBlankView : public CView {
    DECLARE_DYNCREATE(CBlankView)

public:
    CBlankView() = default;

protected:
    void OnDraw(CDC* pDC) override;
};
