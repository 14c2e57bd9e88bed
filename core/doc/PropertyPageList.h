#pragma once
// ISpecifyPropertyPages::GetPages of a document that is shown by one page.

#include "platform/com/PropertyPages.h"

namespace lyra {

// Fills pages with the one page class in a new task-memory block for the
// caller to free. E_POINTER for null; E_OUTOFMEMORY when the block cannot be
// had (the count is then 1 and the array null).
HRESULT answerPropertyPage(CAUUID* pages, REFCLSID page);

} // namespace lyra
