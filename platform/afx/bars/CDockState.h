#pragma once
// CDockState: where a frame's control bars are, as a list of bar records
// (CControlBarInfo, owned). It is kept in the application profile
// (SaveState/LoadState with a profile name) or in an archive (Serialize);
// either way the screen size it was taken on is kept too, and positions are
// scaled when it is loaded on a screen of another size.
//
// The archive holds: the format version (WORD, 2), the screen width and
// height (two DWORDs), the bar count (WORD), then per bar: its id (DWORD),
// visible, floating, horizontal and dock-bar flags (BYTEs), its position
// (two LONGs), the last floating width (DWORD), the remembered-places flag
// (BYTE) and when set the last dock bar id (DWORD), dock rectangle (four
// LONGs), float style (DWORD) and float position (two LONGs), and finally
// the count (WORD) and ids (DWORDs) of the bars in a dock bar.

#include "platform/afx/CObject.h"
#include "platform/afx/bars/CControlBarInfo.h"
#include "platform/afx/collections/CPtrArray.h"

class CDockState : public CObject {
    DECLARE_SERIAL(CDockState)

public:
    static constexpr WORD kVersion = 2;

    CDockState() = default;
    ~CDockState() override;

    // Sections "<profile>-Summary" and "<profile>-Bar0" ... of the current
    // application's profile. Loading replaces the list; a missing or damaged
    // profile loads what it can, and at worst nothing.
    void SaveState(LPCSTR profileName);
    void LoadState(LPCSTR profileName);
    void Serialize(CArchive& ar) override;

    // Deletes every record.
    void Clear();
    DWORD GetVersion() const { return kVersion; }
    // The records, CControlBarInfo*.
    CPtrArray m_arrBarInfo;

private:
    friend class CControlBarInfo;
    // Positions taken on a screen of the saved size are scaled to the
    // current one.
    void ScaleToScreen(SIZE saved);
    SIZE m_sizeScreen{};
};
