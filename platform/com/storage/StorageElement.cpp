/*
 * Works on the in-memory element tree: finding and ordering children, bringing stream bytes in
 * from the file, and marking or checking whole subtrees. The subtree walks keep their own list of
 * elements still to visit instead of recursing. A stream begins either with its bytes in data or
 * with a pending record, and loading turns the second state into the first.
 */
#include "platform/com/storage/StorageElement.h"

#include <algorithm>

#include "platform/com/storage/CompoundFileFormat.h"
#include "platform/com/storage/StreamHelpers.h"

namespace lyra {

std::shared_ptr<StorageElement> StorageElement::child(std::u16string_view childName) const {
    // A linear search, because the children are kept unsorted. Names are compared by the format's
    // rule and not by plain equality, so callers must not replace this with ==.
    for (const auto& c : children)
        if (cfb::compareNames(c->name, childName) == 0)
            return c;
    return nullptr;
}

std::vector<std::shared_ptr<StorageElement>> StorageElement::sortedChildren() const {
    // Sorts a copy of the pointer list: the stored order stays as it is, and the elements
    // themselves are shared, not duplicated.
    auto sorted = children;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return cfb::compareNames(a->name, b->name) < 0; });
    return sorted;
}

// Iterative, so a deep tree cannot exhaust the stack.
void StorageElement::revertAll() {
    std::vector<StorageElement*> pending{this};
    while (!pending.empty()) {
        StorageElement* e = pending.back();
        pending.pop_back();
        e->reverted = true;
        for (const auto& c : e->children)
            pending.push_back(c.get());
    }
}

HRESULT StorageElement::load() {
    if (!pending)
        return S_OK;
    // Checked before the buffer is allocated, since the size may come straight from a file.
    if (pending->size > kMaxStreamBytes)
        return STG_E_INSUFFICIENTMEMORY;
    std::vector<std::byte> bytes(static_cast<std::size_t>(pending->size));
    std::size_t at = 0;
    for (const PendingData::Run& run : pending->runs) {
        // The last run may be longer than what is left. For a 100-byte stream with one run of 512,
        // only 100 bytes are read, so the buffer is never overrun.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(run.length, bytes.size() - at));
        if (HRESULT hr = pending->source->read(run.offset, bytes.data() + at, count); FAILED(hr))
            return hr;
        at += count;
    }
    // Reached only when every run was read. After a failure data and pending are untouched, so the
    // load can be tried again.
    data = std::move(bytes);
    pending.reset();
    return S_OK;
}

HRESULT StorageElement::loadAll() {
    std::vector<StorageElement*> todo{this};
    while (!todo.empty()) {
        StorageElement* e = todo.back();
        todo.pop_back();
        // Stops at the first failure; elements loaded before it stay loaded, and a second call
        // passes over them quickly.
        if (HRESULT hr = e->load(); FAILED(hr))
            return hr;
        for (const auto& c : e->children)
            todo.push_back(c.get());
    }
    return S_OK;
}

bool StorageElement::inUse() const {
    // This local list hides the member called pending, which plays no part here.
    std::vector<const StorageElement*> pending{this};
    while (!pending.empty()) {
        const StorageElement* e = pending.back();
        pending.pop_back();
        if (e->opens > 0)
            return true;
        for (const auto& c : e->children)
            pending.push_back(c.get());
    }
    return false;
}

} // namespace lyra
