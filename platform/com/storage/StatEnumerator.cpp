/*
 * Walks a shared, read-only list of element records with a cursor, turning each record into a
 * STATSTG on request. Clones share the list and differ only in their cursor, so cloning copies no
 * records.
 */
#include "platform/com/storage/StatEnumerator.h"

#include <algorithm>

#include "platform/com/OleString.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

HRESULT StatEnumerator::Next(ULONG count, STATSTG* elements, ULONG* fetched) {
    return guardHresult([&]() -> HRESULT {
        if (fetched)
            *fetched = 0;
        if (!elements)
            return STG_E_INVALIDPOINTER;
        // Without a count the caller could not tell how many of several entries were filled. For a
        // single element the result code alone says it.
        if (count > 1 && !fetched)
            return STG_E_INVALIDPARAMETER;
        ULONG n = 0;
        // With 5 items, the cursor at 3 and a count of 4, two entries are filled, the cursor ends
        // at 5 and the answer is S_FALSE.
        while (n < count && at_ + n < items_->size()) {
            const Item& item = (*items_)[at_ + n];
            STATSTG& s = elements[n];
            s = STATSTG{};
            s.pwcsName = taskStringFromUtf16(item.name);
            if (!s.pwcsName) {
                // Entry n has no name to free, so only those before it are undone. The cursor has
                // not moved yet, so a retry starts with the same element.
                for (ULONG i = 0; i < n; ++i) {
                    CoTaskMemFree(elements[i].pwcsName);
                    elements[i].pwcsName = nullptr;
                }
                return STG_E_INSUFFICIENTMEMORY;
            }
            s.type = item.type;
            s.cbSize.QuadPart = item.size;
            s.clsid = item.clsid;
            s.grfStateBits = item.stateBits;
            s.ctime = item.created;
            s.mtime = item.modified;
            ++n;
        }
        at_ += n;
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    });
}

HRESULT StatEnumerator::Skip(ULONG count) {
    return guardHresult([&]() -> HRESULT {
        // Cannot wrap, because neither Next nor Skip moves the cursor past the end. With 2 left,
        // Skip(5) moves by 2 and answers S_FALSE.
        const std::size_t left = items_->size() - at_;
        at_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    });
}

HRESULT StatEnumerator::Reset() {
    return guardHresult([&]() -> HRESULT {
        at_ = 0;
        return S_OK;
    });
}

HRESULT StatEnumerator::Clone(IEnumSTATSTG** clone) {
    return guardHresult([&]() -> HRESULT {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        *clone = nullptr;
        auto* copy = new StatEnumerator(items_);
        copy->at_ = at_;
        *clone = copy;
        return S_OK;
    });
}

} // namespace lyra
