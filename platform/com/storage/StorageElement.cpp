#include "platform/com/storage/StorageElement.h"

#include <algorithm>

#include "platform/com/storage/CompoundFileFormat.h"

namespace lyra {

std::shared_ptr<StorageElement> StorageElement::child(std::u16string_view childName) const {
    for (const auto& c : children)
        if (cfb::compareNames(c->name, childName) == 0)
            return c;
    return nullptr;
}

std::vector<std::shared_ptr<StorageElement>> StorageElement::sortedChildren() const {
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

bool StorageElement::inUse() const {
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
