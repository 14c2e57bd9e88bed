/*
 * Runs the chord frame from window creation to destruction: it builds the rebar with the two lists
 * and the toolbar, docks the note palette, and keeps lists, profile and recorder in step with what
 * happens to the song and the page. OnSetObjects has to supply the document before CreatePage,
 * because OnCreate builds the recorder and fills the lists from it. Song changes enter through
 * UpdateTrackAndBlockLists, which either edits a single entry or reads the lists again. The block
 * list depends on the track list's selection, so the track list is always settled first. Handle 0
 * stands for no track or no block throughout.
 */
#include "chord/page/CStrumlinePropertyPage.h"

#include <string>

#include "chord/StrumlineIds.h"
#include "chord/page/ChordFrameLists.h"
#include "chord/resources/StrumlineResources.h"
#include "chord/window/CVgtVw.h"
#include "core/access/EventRecord.h"
#include "core/doc/CReadLock.h"
#include "framework/help/HtmlHelp.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/gdi/CPaintDC.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/com/OleString.h"
#include "platform/win32/Windows.h"

namespace strumline {

IMPLEMENT_DYNCREATE(CStrumlinePropertyPage, CPlugPropPage)

// clang-format off
BEGIN_MESSAGE_MAP(CStrumlinePropertyPage, CPlugPropPage)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ACTIVATE()
    ON_COMMAND(ID_NOTE_PALETTE, OnNotePalette)
    ON_UPDATE_COMMAND_UI(ID_NOTE_PALETTE, OnUpdateNotePalette)
    ON_COMMAND(ID_RECORD_CHORD, OnRecordChord)
    ON_COMMAND_RANGE(ID_FIRST_NOTE_VALUE, ID_LAST_NOTE_VALUE, OnNotePaletteCommand)
    ON_COMMAND_RANGE(ID_FIRST_DYNAMIC, ID_LAST_DYNAMIC, OnNotePaletteCommand)
    ON_COMMAND_RANGE(ID_FIRST_TUPLET, ID_LAST_TUPLET, OnNotePaletteCommand)
    ON_COMMAND(ID_NEXT_TRACK, OnNextTrack)
    ON_COMMAND(ID_NEXT_BLOCK, OnNextBlock)
    ON_CBN_SELCHANGE(IDC_TRACK_LIST, OnTrackListSelChange)
END_MESSAGE_MAP()
// clang-format on

namespace {

// Handed to the base by the constructor; at namespace scope it outlives every page object.
const PagePlugin kPlugin = {kShortcutKeyFile, StrumlineCommandSource};

constexpr UINT kRebarBandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;

// Built anew for each use around the running application object, so no page keeps a profile of its
// own.
AppChordProfile Profile() { return AppChordProfile(AfxGetApp()); }

} // namespace

CStrumlinePropertyPage::CStrumlinePropertyPage() : CPlugPropPage(kPlugin) {}

CStrumlinePropertyPage::~CStrumlinePropertyPage() = default;

const CRuntimeClass* CStrumlinePropertyPage::GetViewClass() { return RUNTIME_CLASS(CVgtVw); }

// The cast relies on the document found under this interface id being a CStrumlineDoc. When the
// search fails, m_pDocument keeps its previous value and the caller gets the error code.
HRESULT CStrumlinePropertyPage::OnSetObjects(ULONG count, IUnknown** objects) {
    CPersistDoc* doc = nullptr;
    const HRESULT hr = FindDocument(count, objects, IID_IPluginDocAccessChord, &doc);
    if (SUCCEEDED(hr))
        m_pDocument = static_cast<CStrumlineDoc*>(doc);
    return hr;
}

HRESULT CStrumlinePropertyPage::OnGetPageInfo(PROPPAGEINFO* info) { return FillPageInfo(info, kPageSize); }

BOOL CStrumlinePropertyPage::CreatePage(HWND hWndParent, const RECT* rect) {
    return CreatePageWindow(hWndParent, rect, m_pDocument, GetViewClass());
}

// The values are read from the palette's component, which belongs to the bar's window, so they
// must be saved before DestroyPageWindow takes the windows down. Without a window there is nothing
// to read and the profile stays untouched.
BOOL CStrumlinePropertyPage::DestroyPage() {
    if (m_hWnd) {
        AppChordProfile profile = Profile();
        m_wndNotePalette.SaveValues(profile);
    }
    DestroyPageWindow(m_pDocument);
    return TRUE;
}

BOOL CStrumlinePropertyPage::OnPageHelp() {
    ShowOnlineManual(ModuleFolder());
    return TRUE;
}

// Returning -1 makes the window creation fail, so a page never comes up with only some of its
// bars.
int CStrumlinePropertyPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CPlugPropPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    // emplace replaces the recorder of an earlier window. Without a document there is none, which
    // is why the recording methods test m_recorder first.
    if (m_pDocument)
        m_recorder.emplace(*m_pDocument);
    if (!CreateFrameBars())
        return -1;
    // Comes last, so that a page whose bars could not be made is not registered.
    RegisterWithHostHook();
    return 0;
}

// The order matters: the font precedes the lists that use it, the menu band precedes the other
// bands so that it gets the first row, and the track list is filled before the block list, which
// reads its selection. The first failure returns FALSE, and OnCreate turns that into a failed
// window.
BOOL CStrumlinePropertyPage::CreateFrameBars() {
    // The list font: 8 points, normal weight, the Japanese UI font for a
    // Japanese user.
    const bool japanese = PRIMARYLANGID(GetUserDefaultLangID()) == LANG_JAPANESE;
    m_listFont.DeleteObject(); // the page object outlives each window
    CClientDC screen(nullptr);
    // A negative height asks for the character height rather than the cell height. At 96 dots per
    // inch this is -MulDiv(8, 96, 72) = -11, at 144 it is -16.
    const int height = -MulDiv(8, screen.GetDeviceCaps(LOGPIXELSY), 72);
    if (!m_listFont.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, japanese ? "ＭＳ Ｐゴシック" : "Arial"))
        return FALSE;
    if (!CreateMenuBarBand())
        return FALSE;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_wndToolBar.LoadToolBar(IDR_CHORD_TOOLBAR))
        return FALSE;
    const CRect listRect(0, 0, kListSize.cx, kListSize.cy);
    // There is no CBS_SORT, so entries keep the order of the song and an index noted while filling
    // stays right as more are added.
    constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    if (!m_wndTrackList.Create(kListStyle, listRect, this, IDC_TRACK_LIST) ||
        !m_wndBlockList.Create(kListStyle, listRect, this, IDC_BLOCK_LIST))
        return FALSE;
    m_wndTrackList.SetFont(&m_listFont);
    m_wndBlockList.SetFont(&m_listFont);
    // The menu bar lays its items out over the page's whole width, so the
    // lists and the toolbar start the rebar's second row.
    if (!m_wndReBar.AddBar(&m_wndTrackList, nullptr, nullptr, kRebarBandStyle | RBBS_BREAK) ||
        !m_wndReBar.AddBar(&m_wndBlockList, nullptr, nullptr, kRebarBandStyle) ||
        !m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, kRebarBandStyle))
        return FALSE;
    m_pMainToolBar = &m_wndToolBar;
    FillTrackList(0);
    FillBlockList(0, 0);

    if (!m_wndNotePalette.Create(this))
        return FALSE;
    // The bar accepts only the top and bottom edges although the frame offers all four, so the
    // palette cannot be docked at the sides.
    m_wndNotePalette.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EnableDocking(CBRS_ALIGN_ANY);
    CTbBarFrm::DockControlBar(&m_wndNotePalette);
    return TRUE;
}

void CStrumlinePropertyPage::OnDestroy() {
    // A floating palette's frame is a window of the desktop, not a child of
    // the page: it goes with the page, and the bar with it, before the page
    // object that holds the bar can be deleted.
    if (m_wndNotePalette.m_hWnd && m_wndNotePalette.IsFloating()) {
        // Fetched while the bar still has its window, since the parent frame cannot be found from
        // a destroyed one.
        CFrameWnd* floating = m_wndNotePalette.GetParentFrame();
        m_wndNotePalette.DestroyWindow();
        if (floating && floating != this && floating->m_hWnd)
            floating->DestroyWindow();
    }
    CPlugPropPage::OnDestroy();
}

// ---- what the chord view asks -------------------------------------------------------------

DWORD CStrumlinePropertyPage::SelectedTrack() const {
    // The view may ask before the lists exist or after they are gone; it then gets 0, as it does
    // when nothing is selected.
    if (!m_wndTrackList.m_hWnd)
        return 0;
    const int selection = m_wndTrackList.GetCurSel();
    return selection >= 0 ? static_cast<DWORD>(m_wndTrackList.GetItemData(selection)) : 0;
}

DWORD CStrumlinePropertyPage::SelectedBlock() const {
    if (!m_wndBlockList.m_hWnd)
        return 0;
    DWORD track = 0, block = 0;
    // The track handle is read along with the block but not needed here; an index without an entry
    // gives 0.
    return GetBlockEntry(m_wndBlockList.GetCurSel(), &track, &block) ? block : 0;
}

BOOL CStrumlinePropertyPage::IsRecording() { return m_recorder && m_recorder->IsActive(); }

void CStrumlinePropertyPage::ChordViewStarted() {
    AppChordProfile profile = Profile();
    m_wndNotePalette.LoadValues(profile);
    // Floating, the palette's bar now sits at the stored place again.
    if (m_wndNotePalette.m_hWnd && m_wndNotePalette.IsFloating())
        SaveFloatingState(&m_wndNotePalette, TRUE);
}

// ---- the lists ---------------------------------------------------------------------------------

void CStrumlinePropertyPage::FillTrackList(DWORD selectTrack) {
    // Empties both lists before anything else, since the old blocks belong to a selection that is
    // gone. The block list stays empty until the caller follows up with FillBlockList.
    if (!m_wndTrackList.m_hWnd)
        return;
    m_wndTrackList.ResetContent();
    ClearBlockList();
    if (!m_pDocument)
        return;
    // Index 0 is the fallback when selectTrack is 0 or no longer listed; with no entries at all
    // ClampSelection turns it into -1, no selection.
    int wanted = 0;
    for (const ListEntry& entry : ListTracks(*m_pDocument)) {
        const int at = m_wndTrackList.AddString(entry.text.c_str());
        if (at < 0)
            continue;
        // The handle travels as item data, because names may repeat and an index shifts when
        // entries are removed.
        m_wndTrackList.SetItemData(at, entry.track);
        if (entry.track == selectTrack && selectTrack != 0)
            wanted = at;
    }
    m_wndTrackList.SetCurSel(ClampSelection(wanted, m_wndTrackList.GetCount()));
}

void CStrumlinePropertyPage::FillBlockList(DWORD track, DWORD selectBlock) {
    // Always lists the track selected in the track list; the track argument is only a check
    // against it. To show a particular track, select it with FillTrackList first. With 0, 0 the
    // check is skipped and the first block is selected.
    if (!m_wndBlockList.m_hWnd)
        return;
    ClearBlockList();
    const DWORD selected = SelectedTrack();
    if (selected == 0 || !m_pDocument)
        return;
    if (track != 0 && selectBlock != 0 && track != selected)
        return;
    int wanted = 0;
    for (const ListEntry& entry : ListBlocks(*m_pDocument, selected)) {
        if (!AddBlockEntry(entry.text.c_str(), entry.track, entry.block))
            continue;
        // The entry just added is the last one, so its index is the count less one. Entries that
        // could not be added are skipped and do not shift it.
        if (entry.block == selectBlock && selectBlock != 0)
            wanted = m_wndBlockList.GetCount() - 1;
    }
    m_wndBlockList.SetCurSel(ClampSelection(wanted, m_wndBlockList.GetCount()));
}

int CStrumlinePropertyPage::TrackIndex(DWORD track) {
    for (int i = 0; i < m_wndTrackList.GetCount(); ++i)
        if (static_cast<DWORD>(m_wndTrackList.GetItemData(i)) == track)
            return i;
    return -1;
}

// Both handles must match, so a block of a track that is not selected gives -1 and its callers
// leave the list alone.
int CStrumlinePropertyPage::BlockIndex(DWORD track, DWORD block) {
    for (int i = 0; i < m_wndBlockList.GetCount(); ++i) {
        DWORD t = 0, b = 0;
        if (GetBlockEntry(i, &t, &b) && t == track && b == block)
            return i;
    }
    return -1;
}

void CStrumlinePropertyPage::TrackRemoved(DWORD track) {
    const int index = TrackIndex(track);
    if (index < 0)
        return;
    // Read before the deletion, after which this index belongs to the following track. With tracks
    // 0 to 2 and the last one selected, index 2 is clamped to 1.
    const bool selected = m_wndTrackList.GetCurSel() == index;
    m_wndTrackList.DeleteString(static_cast<UINT>(index));
    if (selected) {
        // The following track takes the selection (the last when it was the
        // last), and its blocks are listed.
        m_wndTrackList.SetCurSel(ClampSelection(index, m_wndTrackList.GetCount()));
        // SetCurSel sends no selection-change notification, so the blocks have to be listed here.
        // If the last track went, SelectedTrack gives 0 and the block list is left empty.
        FillBlockList(0, 0);
    }
}

void CStrumlinePropertyPage::BlockRemoved(DWORD track, DWORD block) {
    // Only tracks with a block are listed, so a track that lost its last one leaves the track
    // list, and TrackRemoved then refreshes the blocks as well.
    if (!TrackHasBlocks(*m_pDocument, track)) {
        TrackRemoved(track);
        return;
    }
    const int index = BlockIndex(track, block);
    if (index < 0)
        return;
    const bool selected = m_wndBlockList.GetCurSel() == index;
    // Removed through the base's helper, the counterpart of AddBlockEntry, and not with
    // DeleteString as in the track list.
    RemoveBlockEntry(index);
    if (selected)
        m_wndBlockList.SetCurSel(ClampSelection(index, m_wndBlockList.GetCount()));
}

void CStrumlinePropertyPage::BlockAdded(DWORD track, DWORD block) {
    SEQTRACK trackRecord{};
    SEQBLOCK blockRecord{};
    BOOL midi = FALSE;
    {
        CReadLock lock(m_pDocument);
        // The block is read only once the track has proved to be a MIDI track. Both records start
        // zeroed and are released on every path, under the same lock as the reads.
        midi = m_pDocument->ReadTrack(track, &trackRecord, SEQKIND_MIDI) && trackRecord.kind == SEQKIND_MIDI &&
               m_pDocument->ReadBlock(track, block, &blockRecord, SEQKIND_MIDI) && blockRecord.kind == SEQKIND_MIDI;
        lyra::freeTrackName(trackRecord);
        lyra::freeBlockName(blockRecord);
    }
    if (!midi)
        return;
    // The track list is read again because this may be the track's first block, which makes the
    // track listable. Selecting the track here lets the check in FillBlockList pass, so the lists
    // end up on the new block.
    FillTrackList(track);
    FillBlockList(track, block);
}

void CStrumlinePropertyPage::TrackRenamed(DWORD track) {
    const int index = TrackIndex(track);
    if (index < 0)
        return;
    SEQTRACK record{};
    std::string text;
    {
        CReadLock lock(m_pDocument);
        // The name is asked for explicitly through the mask. If the read fails, the entry keeps
        // its old text.
        if (!m_pDocument->ReadTrack(track, &record, SEQMASK_WITH_NAME | SEQKIND_MIDI)) {
            lyra::freeTrackName(record);
            return;
        }
        text = record.name ? lyra::oleToUtf8(record.name) : std::string();
        // The same fallback as in ListTracks: an unnamed track with number 3 reads "Track3".
        if (text.empty())
            text = "Track" + std::to_string(record.number);
        lyra::freeTrackName(record);
    }
    const bool selected = m_wndTrackList.GetCurSel() == index;
    // A combo box cannot change an entry's text in place, so the entry is deleted and inserted at
    // the same index. That loses its item data and the selection, and both are set again. The
    // track's handle is unchanged, so the block list can stay as it is.
    m_wndTrackList.DeleteString(static_cast<UINT>(index));
    const int at = m_wndTrackList.InsertString(index, text.c_str());
    if (at >= 0)
        m_wndTrackList.SetItemData(at, track);
    if (selected)
        m_wndTrackList.SetCurSel(at);
}

// The flags are tested in a fixed order and only the first match is acted on: a notice carrying
// both the removed and the modified flag counts as a removal. Levels other than track and block
// are ignored.
void CStrumlinePropertyPage::UpdateTrackAndBlockLists(const SEQNOTIFY& notify) {
    if (!m_pDocument || !m_wndTrackList.m_hWnd)
        return;
    const DWORD flags = notify.flags;
    if (notify.level == SEQLEVEL_TRACK) {
        const DWORD track = notify.address.track;
        if (flags & SEQNF_REMOVED) {
            TrackRemoved(track);
        } else if (flags & SEQNF_ADDED) {
            // A new track without blocks is not shown yet; it appears through BlockAdded when it
            // gets its first MIDI block.
            if (IsListableTrack(*m_pDocument, track)) {
                FillTrackList(track);
                FillBlockList(0, 0);
            }
        } else if (flags & (SEQNF_REORDERED | SEQNF_REKEYED)) {
            // The track has a new handle: the lists are read afresh, keeping
            // the selection on it.
            const DWORD selected = SelectedTrack();
            // Read before the refill, since FillTrackList empties the block list. If track 5 is
            // selected and becomes 9, the refill selects 9; had another track been selected, that
            // one would be kept.
            const DWORD block = SelectedBlock();
            const DWORD moved = notify.newAddress.track;
            FillTrackList(selected == track ? moved : selected);
            // Passing the track now selected satisfies FillBlockList's check; a block no longer
            // found there falls back to the first.
            FillBlockList(SelectedTrack(), block);
        } else if (flags & SEQNF_MODIFIED) {
            TrackRenamed(track);
        }
    } else if (notify.level == SEQLEVEL_BLOCK) {
        if (flags & SEQNF_REMOVED) {
            BlockRemoved(notify.address.track, notify.address.block);
        } else if (flags & SEQNF_ADDED) {
            BlockAdded(notify.address.track, notify.address.block);
        } else if (flags & SEQNF_MOVED) {
            // The removal goes first so that a source track left without blocks drops out; the
            // addition then moves both lists to the block's new address.
            BlockRemoved(notify.address.track, notify.address.block);
            BlockAdded(notify.newAddress.track, notify.newAddress.block);
        }
    }
}

void CStrumlinePropertyPage::OnNextTrack() {
    const int count = m_wndTrackList.GetCount();
    if (count <= 0)
        return;
    // Wraps round: with three entries, index 2 leads to 0. With no selection GetCurSel gives -1,
    // so the step lands on the first entry.
    const int next = m_wndTrackList.GetCurSel() + 1;
    m_wndTrackList.SetCurSel(next >= count ? 0 : next);
    FillBlockList(0, 0);
}

void CStrumlinePropertyPage::OnNextBlock() {
    const int count = m_wndBlockList.GetCount();
    if (count <= 0)
        return;
    const int next = m_wndBlockList.GetCurSel() + 1;
    m_wndBlockList.SetCurSel(next >= count ? 0 : next);
}

void CStrumlinePropertyPage::OnTrackListSelChange() {
    // Reached only by the user's own choice; code that calls SetCurSel refreshes the blocks
    // itself.
    if (SelectedTrack() != 0)
        FillBlockList(0, 0);
}

// ---- the note palette ------------------------------------------------------------------------

void CStrumlinePropertyPage::OnNotePaletteCommand(UINT nID) { RunNotePaletteCommand(m_wndNotePalette, nID); }

void CStrumlinePropertyPage::OnNotePalette() {
    CNotePaletteBar& bar = m_wndNotePalette;
    if (!bar.m_hWnd)
        return;
    const BOOL show = !bar.IsWindowVisible();
    // Shown without activation, so the focus stays where the user is working. A floating bar sits
    // in a frame of its own that must be shown or hidden with it, or an empty frame would remain;
    // a docked one changes the room left for the view, hence the new layout.
    bar.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bar.IsFloating()) {
        if (CFrameWnd* floating = bar.GetParentFrame(); floating && floating != this)
            floating->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    } else {
        RecalcLayout();
    }
}

void CStrumlinePropertyPage::OnUpdateNotePalette(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_wndNotePalette.m_hWnd && m_wndNotePalette.IsWindowVisible());
}

void CStrumlinePropertyPage::SaveFloatingState(CControlBar* pBar, BOOL floating) {
    (void)pBar;
    // Without an active view nothing is written, so docking done while the page is being set up
    // does not overwrite the stored place.
    if (!GetActiveView() || !m_wndNotePalette.m_hWnd)
        return;
    AppChordProfile profile = Profile();
    if (floating) {
        CRect r;
        // Screen coordinates of the bar itself, not of the frame around it.
        m_wndNotePalette.GetWindowRect(&r);
        SaveFloatingPalette(profile, POINT{r.left, r.top});
    } else {
        SaveDockedPalette(profile);
    }
}

void CStrumlinePropertyPage::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    // The base moves the bar first; only then does its window rectangle give the new place. The
    // two docking overrides below keep the same order.
    CTbBarFrm::FloatControlBar(pBar, point, dwStyle);
    SaveFloatingState(pBar, TRUE);
}

void CStrumlinePropertyPage::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    CTbBarFrm::DockControlBar(pBar, pDockBar, lpRect);
    SaveFloatingState(pBar, FALSE);
}

void CStrumlinePropertyPage::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    CTbBarFrm::ReDockControlBar(pBar, pDockBar, lpRect);
    SaveFloatingState(pBar, FALSE);
}

// ---- recording and activation --------------------------------------------------------------

void CStrumlinePropertyPage::OnRecordChord() {
    auto* view = DYNAMIC_DOWNCAST(CVgtVw, GetActiveView());
    if (!view || !m_recorder)
        return;
    // The view follows the song position only when Toggle returns true.
    if (m_recorder->Toggle())
        view->ShowChordAtSongPosition();
}

void CStrumlinePropertyPage::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CPlugPropPage::OnActivate(nState, pWndOther, bMinimized);
    const BOOL active = nState != WA_INACTIVE;
    CNotePaletteBar& bar = m_wndNotePalette;
    if (bar.m_hWnd && bar.IsFloating() && bar.FollowsActivation()) {
        // The last argument asks for a delayed change: showing happens at once, hiding waits for
        // idle processing. The message posted to the floating frame prompts that processing there.
        ShowControlBar(&bar, active, !active);
        if (CFrameWnd* floating = bar.GetParentFrame(); floating && floating != this)
            floating->PostMessage(WM_IDLEUPDATECMDUI, 1, 0);
    }
    // Runs whether or not the palette floats or follows the activation: recording does not go on
    // while the page is inactive.
    if (!active && m_recorder)
        m_recorder->Stop();
}

} // namespace strumline
