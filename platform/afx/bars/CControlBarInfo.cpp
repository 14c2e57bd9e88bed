/*
 * Keeps one bar's state between runs in two forms: named values in the application's profile, one
 * section per bar, and a compact binary record in an archive. SaveState and LoadState must agree
 * on entry names, while the two halves of Serialize must agree on the order and width of each
 * field. The list of bar ids comes last in both, preceded by its count. The profile form does not
 * store m_bDockBar but derives it from that count; the archive stores it as a field.
 */
#include "platform/afx/bars/CControlBarInfo.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/bars/CDockState.h"
#include "platform/afx/file/CArchive.h"

namespace {

// The registry is the user's to edit: a count from it is never believed
// beyond what a frame could hold.
constexpr UINT kMaxBarIds = 1024;

// The profile name "Main" with index 2 gives the section "Main-Bar2"; saving and loading both come
// here, so the names match.
CString barSection(LPCSTR profileName, int index) {
    CString section;
    section.Format("%s-Bar%d", profileName, index);
    return section;
}

// Flags take a single byte in the archive although BOOL is an int, and any nonzero byte loads as
// true.
void storeBool(CArchive& ar, BOOL v) { ar << static_cast<BYTE>(v ? 1 : 0); }
BOOL loadBool(CArchive& ar) {
    BYTE b = 0;
    ar >> b;
    return b != 0;
}
void storePoint(CArchive& ar, POINT p) { ar << static_cast<LONG>(p.x) << static_cast<LONG>(p.y); }
POINT loadPoint(CArchive& ar) {
    LONG x = 0, y = 0;
    ar >> x >> y;
    return POINT{x, y};
}

} // namespace

CControlBarInfo::CControlBarInfo() = default;

BOOL CControlBarInfo::SaveState(LPCSTR profileName, int index) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    const CString section = barSection(profileName, index);
    app->WriteProfileString(section, nullptr, nullptr); // no values of an earlier bar stay
    const struct {
        LPCSTR entry;
        int value;
    } values[] = {
        {"BarID", static_cast<int>(m_nBarID)},
        {"Visible", m_bVisible},
        {"Horz", m_bHorz},
        {"Floating", m_bFloating},
        {"XPos", m_pointPos.x},
        {"YPos", m_pointPos.y},
        {"MRUWidth", static_cast<int>(m_nMRUWidth)},
        {"Docking", m_bDocking},
        {"MRUDockID", static_cast<int>(m_uMRUDockID)},
        {"MRUDockLeftPos", m_rectMRUDockPos.left},
        {"MRUDockTopPos", m_rectMRUDockPos.top},
        {"MRUDockRightPos", m_rectMRUDockPos.right},
        {"MRUDockBottomPos", m_rectMRUDockPos.bottom},
        {"MRUFloatStyle", static_cast<int>(m_dwMRUFloatStyle)},
        {"MRUFloatXPos", m_ptMRUFloatPos.x},
        {"MRUFloatYPos", m_ptMRUFloatPos.y},
        {"Bars", static_cast<int>(m_arrBarID.GetSize())},
    };
    BOOL ok = TRUE;
    // The write stands before && ok so that it runs even after an earlier failure: the remaining
    // entries are still saved, and the result tells whether all succeeded.
    for (const auto& v : values)
        ok = app->WriteProfileInt(section, v.entry, v.value) && ok;
    for (INT_PTR i = 0; i < m_arrBarID.GetSize(); ++i) {
        CString entry;
        entry.Format("Bar#%d", static_cast<int>(i));
        ok = app->WriteProfileInt(section, entry, static_cast<int>(m_arrBarID[i])) && ok;
    }
    return ok;
}

BOOL CControlBarInfo::LoadState(LPCSTR profileName, int index, CDockState*) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    const CString section = barSection(profileName, index);
    auto get = [&](LPCSTR entry, int fallback) {
        // The cast back to int lets negative values survive the unsigned return type, such as the
        // fallback -1 for positions.
        return static_cast<int>(app->GetProfileInt(section, entry, fallback));
    };
    m_nBarID = static_cast<UINT>(get("BarID", 0));
    // A missing section reads as id 0, so 0 means that nothing is stored at this index. The other
    // members are then left as they were.
    if (m_nBarID == 0)
        return FALSE;
    m_bVisible = get("Visible", TRUE) != 0;
    m_bHorz = get("Horz", TRUE) != 0;
    m_bFloating = get("Floating", FALSE) != 0;
    m_pointPos = POINT{get("XPos", -1), get("YPos", -1)};
    m_nMRUWidth = static_cast<UINT>(get("MRUWidth", 32767));
    m_bDocking = get("Docking", FALSE) != 0;
    m_uMRUDockID = static_cast<UINT>(get("MRUDockID", 0));
    m_rectMRUDockPos =
        RECT{get("MRUDockLeftPos", 0), get("MRUDockTopPos", 0), get("MRUDockRightPos", 0), get("MRUDockBottomPos", 0)};
    m_dwMRUFloatStyle = static_cast<DWORD>(get("MRUFloatStyle", 0));
    m_ptMRUFloatPos = POINT{get("MRUFloatXPos", -1), get("MRUFloatYPos", -1)};
    // A negative count turns into a huge unsigned one, -1 into 4294967295, and is refused by the
    // same test. At that point the members above have already been replaced but the id list has
    // not, so a caller should not use the object after FALSE.
    const UINT bars = static_cast<UINT>(get("Bars", 0));
    if (bars > kMaxBarIds)
        return FALSE;
    m_bDockBar = bars > 0;
    m_arrBarID.RemoveAll();
    for (UINT i = 0; i < bars; ++i) {
        CString entry;
        entry.Format("Bar#%u", i);
        // An id missing from the section is added as 0, which keeps later ids at their own
        // positions in the list.
        m_arrBarID.Add(static_cast<DWORD>(get(entry, 0)));
    }
    return TRUE;
}

void CControlBarInfo::Serialize(CArchive& ar, CDockState*) {
    if (ar.IsStoring()) {
        // This order is the record's format: a field added, moved or resized here needs the same
        // change in the loading half, or every later field is read from the wrong bytes.
        ar << static_cast<DWORD>(m_nBarID);
        storeBool(ar, m_bVisible);
        storeBool(ar, m_bFloating);
        storeBool(ar, m_bHorz);
        storeBool(ar, m_bDockBar);
        storePoint(ar, m_pointPos);
        ar << static_cast<DWORD>(m_nMRUWidth);
        storeBool(ar, m_bDocking);
        // The remembered docking fields are present only when this flag is set. The loader reads
        // the flag first to know whether to expect them, and otherwise leaves those members
        // unchanged.
        if (m_bDocking) {
            ar << static_cast<DWORD>(m_uMRUDockID);
            storePoint(ar, POINT{m_rectMRUDockPos.left, m_rectMRUDockPos.top});
            storePoint(ar, POINT{m_rectMRUDockPos.right, m_rectMRUDockPos.bottom});
            ar << m_dwMRUFloatStyle;
            storePoint(ar, m_ptMRUFloatPos);
        }
        ar << static_cast<WORD>(m_arrBarID.GetSize());
        for (INT_PTR i = 0; i < m_arrBarID.GetSize(); ++i)
            ar << m_arrBarID[i];
        return;
    }
    // Ids and widths are read through a DWORD, the type they were written as, and then assigned to
    // the members.
    DWORD v = 0;
    ar >> v;
    m_nBarID = v;
    m_bVisible = loadBool(ar);
    m_bFloating = loadBool(ar);
    m_bHorz = loadBool(ar);
    m_bDockBar = loadBool(ar);
    m_pointPos = loadPoint(ar);
    ar >> v;
    m_nMRUWidth = v;
    m_bDocking = loadBool(ar);
    if (m_bDocking) {
        ar >> v;
        m_uMRUDockID = v;
        const POINT topLeft = loadPoint(ar);
        const POINT bottomRight = loadPoint(ar);
        m_rectMRUDockPos = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        ar >> m_dwMRUFloatStyle;
        m_ptMRUFloatPos = loadPoint(ar);
    }
    WORD count = 0;
    ar >> count;
    m_arrBarID.RemoveAll();
    // The failure test ends the loop early when the archive runs out, instead of adding ids up to
    // a count the data cannot back.
    for (WORD i = 0; i < count && !ar.IsFailed(); ++i) {
        ar >> v;
        m_arrBarID.Add(v);
    }
}
