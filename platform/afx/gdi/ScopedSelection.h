#pragma once
// Drawing state for a scope: a GDI object selected into a DC and put back
// at the end, and a DC's whole state saved and restored, so nothing a paint
// selects leaks out of it.
//
//     CPaintDC dc(this);
//     lyra::ScopedSelection pen(dc, &m_pen);
//     dc.LineTo(10, 10);

#include "platform/afx/gdi/CDC.h"

namespace lyra {

class ScopedSelection {
public:
    ScopedSelection(CDC& dc, CGdiObject* object) : dc_(dc), previous_(::SelectObject(dc.m_hDC, object->m_hObject)) {}
    ~ScopedSelection() {
        if (previous_)
            ::SelectObject(dc_.m_hDC, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    CDC& dc_;
    HGDIOBJ previous_;
};

class ScopedDCState {
public:
    explicit ScopedDCState(CDC& dc) : dc_(dc), level_(dc.SaveDC()) {}
    ~ScopedDCState() {
        if (level_)
            dc_.RestoreDC(level_);
    }
    ScopedDCState(const ScopedDCState&) = delete;
    ScopedDCState& operator=(const ScopedDCState&) = delete;

private:
    CDC& dc_;
    int level_;
};

} // namespace lyra
