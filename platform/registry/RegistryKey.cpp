/*
 * Implements the deep copy, look-up and change operations of one key node. Each method folds the
 * name it is given and uses the result as the map key, so "Run" and "RUN" reach the same entry
 * while the entry keeps its own spelling. Sub-keys are owned through pointers, so a node stays at
 * its address when siblings are added.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/registry/AsciiCase.h"

namespace lyra {

RegistryKey::RegistryKey(const RegistryKey& other) : name_(other.name_), values_(other.values_) {
    for (const auto& [folded, key] : other.children_)
        children_.emplace(folded, std::make_unique<RegistryKey>(*key));
}

RegistryKey& RegistryKey::operator=(const RegistryKey& other) {
    if (this != &other) {
        // The copy is complete before this key changes, so a key can be assigned from one of its
        // own descendants.
        RegistryKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RegistryKey* RegistryKey::child(std::string_view name) {
    auto it = children_.find(foldAscii(name));
    return it == children_.end() ? nullptr : it->second.get();
}

const RegistryKey* RegistryKey::child(std::string_view name) const {
    auto it = children_.find(foldAscii(name));
    return it == children_.end() ? nullptr : it->second.get();
}

RegistryKey& RegistryKey::addChild(std::string_view name, bool* created) {
    auto [it, inserted] = children_.try_emplace(foldAscii(name));
    if (inserted)
        it->second = std::make_unique<RegistryKey>(std::string(name));
    if (created)
        *created = inserted;
    return *it->second;
}

bool RegistryKey::removeChild(std::string_view name) { return children_.erase(foldAscii(name)) != 0; }

const RegistryValue* RegistryKey::value(std::string_view name) const {
    auto it = values_.find(foldAscii(name));
    return it == values_.end() ? nullptr : &it->second;
}

bool RegistryKey::setValue(std::string_view name, DWORD type, std::vector<BYTE> data) {
    auto [it, inserted] = values_.try_emplace(foldAscii(name));
    RegistryValue& v = it->second;
    // A new entry skips the comparison, since type 0 with no data would equal the blank entry and
    // report no change.
    if (inserted)
        v.name = std::string(name);
    else if (v.type == type && v.data == data)
        return false;
    v.type = type;
    v.data = std::move(data);
    return true;
}

bool RegistryKey::removeValue(std::string_view name) { return values_.erase(foldAscii(name)) != 0; }

} // namespace lyra
