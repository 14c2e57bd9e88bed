/*
 * Opens one host edit on construction and ends it on destruction; a group nested in an open one
 * leaves both to the outer.
 */
#include "core/doc/CEditGroup.h"

#include "core/doc/COMPSDoc.h"
#include "platform/com/OleString.h"

CEditGroup::CEditGroup(COMPSDoc* doc, const char* name) : m_pDoc(doc) { Open(name); }

CEditGroup::CEditGroup(COMPSDoc* doc, UINT nameId) : m_pDoc(doc) {
    CString name;
    name.LoadString(nameId);
    Open(name);
}

void CEditGroup::Open(const char* name) {
    if (!m_pDoc || m_pDoc->IsEditing())
        return;
    // BeginEdit refuses while a read lock is held.
    if (m_pDoc->IsReading() && !m_pDoc->EndRead())
        return;
    const std::u16string text = lyra::utf8ToUtf16(name ? name : "");
    m_bOpened = m_pDoc->BeginEdit(text.c_str());
}

CEditGroup::~CEditGroup() {
    if (m_bOpened)
        m_pDoc->EndEdit(1);
}
