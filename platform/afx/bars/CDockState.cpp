/*
 * Holds the records of a frame's control bars and moves them to and from the application profile
 * or an archive. Both ways of saving write the current screen size beside the records. Both ways
 * of loading empty the list first, append the records that can be read, and end in ScaleToScreen
 * once the header has been accepted, so that positions fit the present screen. The list is an
 * array of bare pointers, so Clear has to delete the records before it drops them.
 */
#include "platform/afx/bars/CDockState.h"

#include <memory>

#include "platform/afx/CWinApp.h"
#include "platform/afx/file/CArchive.h"
#include "platform/win32/WinUser.h"

IMPLEMENT_SERIAL(CDockState, CObject, 0)

namespace {

// As for the ids of one bar: a count from the registry is not believed
// beyond what a frame could hold.
constexpr int kMaxBars = 1024;

CString summarySection(LPCSTR profileName) { return CString(profileName) + "-Summary"; }

SIZE screenSize() { return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

} // namespace

CDockState::~CDockState() { Clear(); }

void CDockState::Clear() {
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i)
        delete static_cast<CControlBarInfo*>(m_arrBarInfo[i]);
    m_arrBarInfo.RemoveAll();
}

void CDockState::SaveState(LPCSTR profileName) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const CString summary = summarySection(profileName);
    // Read before the new count overwrites it. With 5 bars saved before and 3 now, the second loop
    // removes the sections of bars 3 and 4.
    const int before = static_cast<int>(app->GetProfileInt(summary, "Bars", 0));
    const int count = static_cast<int>(m_arrBarInfo.GetSize());
    for (int i = 0; i < count; ++i)
        static_cast<CControlBarInfo*>(m_arrBarInfo[i])->SaveState(profileName, i);
    // Sections of bars an earlier state had and this one has not.
    for (int i = count; i < before && i < kMaxBars; ++i) {
        CString section;
        section.Format("%s-Bar%d", profileName, i);
        // A null entry name removes the whole section rather than one value in it.
        app->WriteProfileString(section, nullptr, nullptr);
    }
    const SIZE screen = screenSize();
    app->WriteProfileInt(summary, "Bars", count);
    app->WriteProfileInt(summary, "ScreenCX", screen.cx);
    app->WriteProfileInt(summary, "ScreenCY", screen.cy);
}

void CDockState::LoadState(LPCSTR profileName) {
    Clear();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const CString summary = summarySection(profileName);
    const int count = static_cast<int>(app->GetProfileInt(summary, "Bars", 0));
    // A count out of range is refused as a whole, not cut to the limit; the list stays empty after
    // Clear.
    if (count <= 0 || count > kMaxBars)
        return;
    for (int i = 0; i < count; ++i) {
        auto info = std::make_unique<CControlBarInfo>();
        // A record that does not load is freed by its unique_ptr and the next index is still
        // tried, so the list can end up shorter than the count.
        if (info->LoadState(profileName, i, this))
            m_arrBarInfo.Add(info.release());
    }
    const SIZE current = screenSize();
    // The current size is the default, so a profile without a saved size is left unscaled.
    ScaleToScreen(SIZE{static_cast<LONG>(app->GetProfileInt(summary, "ScreenCX", current.cx)),
                       static_cast<LONG>(app->GetProfileInt(summary, "ScreenCY", current.cy))});
}

void CDockState::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const SIZE screen = screenSize();
        ar << kVersion << static_cast<DWORD>(screen.cx) << static_cast<DWORD>(screen.cy);
        ar << static_cast<WORD>(m_arrBarInfo.GetSize());
        for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i)
            static_cast<CControlBarInfo*>(m_arrBarInfo[i])->Serialize(ar, this);
        return;
    }
    Clear();
    WORD version = 0;
    DWORD cx = 0, cy = 0;
    WORD count = 0;
    ar >> version >> cx >> cy >> count;
    // Checked before the first record is read: with another version the bytes that follow may be
    // laid out differently.
    if (ar.IsFailed() || version != kVersion)
        return;
    for (WORD i = 0; i < count; ++i) {
        auto info = std::make_unique<CControlBarInfo>();
        info->Serialize(ar, this);
        if (ar.IsFailed())
            break; // a record cut short is dropped, with everything after it
        m_arrBarInfo.Add(info.release());
    }
    ScaleToScreen(SIZE{static_cast<LONG>(cx), static_cast<LONG>(cy)});
}

void CDockState::ScaleToScreen(SIZE saved) {
    m_sizeScreen = screenSize();
    // Saved sizes are divisors below, so zero must not get through.
    if (saved.cx <= 0 || saved.cy <= 0 || (saved.cx == m_sizeScreen.cx && saved.cy == m_sizeScreen.cy))
        return;
    auto scale = [&](POINT& p) {
        // A bar at x 400 on a screen 800 wide goes to 400 * 1024 / 800 = 512 on one 1024 wide.
        // MulDiv keeps the product in 64 bits and rounds the result.
        p.x = MulDiv(p.x, m_sizeScreen.cx, saved.cx);
        p.y = MulDiv(p.y, m_sizeScreen.cy, saved.cy);
    };
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i) {
        auto* info = static_cast<CControlBarInfo*>(m_arrBarInfo[i]);
        // Only screen positions change with the screen: those of floating
        // frames. Places inside a dock bar stay as they were.
        if (info->m_bFloating)
            scale(info->m_pointPos);
        // Tested apart from m_bFloating, as a record can carry both positions and then both are
        // scaled.
        if (info->m_bDocking)
            scale(info->m_ptMRUFloatPos);
    }
}
