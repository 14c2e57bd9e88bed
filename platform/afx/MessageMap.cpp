/*
 * Finds handlers in message maps and delivers commands and notifications to a target. Both
 * searches go from a class's own table to its bases' and stop at the first match, so a derived
 * entry hides a base one. OnCmdMsg uses the command search, then reports the handler or calls it.
 */
#include "platform/afx/MessageMap.h"

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/window/CCmdUI.h"

namespace lyra::afx {

const AFX_MSGMAP_ENTRY* findMessageEntry(const AFX_MSGMAP* map, UINT message) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->pnRegistered ? *e->pnRegistered == message : e->nMessage == message)
                return e;
    return nullptr;
}

const AFX_MSGMAP_ENTRY* findCommandEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    // Codes compare as 16 bits, so CN_UPDATE_COMMAND_UI (-1) matches as 0xFFFF on both sides.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == message && !e->pnRegistered && LOWORD(e->nCode) == LOWORD(code) && e->nID <= id &&
                id <= e->nLastID)
                return e;
    return nullptr;
}

} // namespace lyra::afx

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // Only the terminator: the root map matches nothing and, with no base, ends every search.
    static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static constexpr AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // nCode is a command code, or a notification code in the low word with
    // its message (WM_NOTIFY, a reflected message) in the high word.
    UINT message = WM_COMMAND;
    auto code = static_cast<UINT>(nCode);
    // -1 must not be split, or its high word 0xFFFF would become the message. 0x004EFFFE splits
    // into WM_NOTIFY (0x004E) and code 0xFFFE.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(static_cast<DWORD>(nCode));
        code = LOWORD(static_cast<DWORD>(nCode));
        if (message == 0)
            message = WM_COMMAND;
    }
    const AFX_MSGMAP_ENTRY* entry = lyra::afx::findCommandEntry(GetMessageMap(), message, code, nID);
    if (!entry)
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = entry->pfn;
        return TRUE;
    }
    AFX_MSGCALL call{message, 0, 0, nID, pExtra, 0};
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        // Cleared first, so the update counts as handled unless the handler sets it again.
        ui->m_bContinueRouting = FALSE;
        entry->pfn(this, call);
        return !ui->m_bContinueRouting;
    }
    return entry->pfn(this, call);
}
