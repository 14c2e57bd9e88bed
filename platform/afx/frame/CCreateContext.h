#pragma once
// CCreateContext: what a frame is created with: the class of the view to
// make in it and the document the view shows. It travels to WM_CREATE of the
// frame and of the view (CREATESTRUCT::lpCreateParams).

#include "platform/afx/AfxDefs.h"

struct CRuntimeClass;
class CDocument;
class CFrameWnd;
class CView;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
