/*
 * Keeps one root key per hive and offers name lookup, path walking and deep comparison over them.
 * Both name tables and hives_ are indexed by the Hive value, so their order must follow the enum.
 * The constructor names each root, and paths given to find start below it.
 */
#include "platform/registry/RegistryTree.h"

#include "platform/registry/AsciiCase.h"

namespace lyra {

namespace {

constexpr std::array<std::string_view, kHiveCount> kHiveNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                                 "HKEY_LOCAL_MACHINE"};
constexpr std::array<std::string_view, kHiveCount> kHiveShortNames = {"HKCR", "HKCU", "HKLM"};

bool sameKeys(const RegistryKey& a, const RegistryKey& b) {
    if (a.name() != b.name() || a.values() != b.values() || a.children().size() != b.children().size())
        return false;
    auto ia = a.children().begin();
    // The child counts already match, so testing ib alone also keeps ia in range.
    for (auto ib = b.children().begin(); ib != b.children().end(); ++ia, ++ib)
        if (ia->first != ib->first || !sameKeys(*ia->second, *ib->second))
            return false;
    return true;
}

} // namespace

std::string_view hiveName(Hive hive) { return kHiveNames[static_cast<std::size_t>(hive)]; }

std::optional<Hive> hiveFromName(std::string_view name) {
    // "hkcu" matches the short name at i = 1 and gives Hive::CurrentUser.
    for (std::size_t i = 0; i < kHiveCount; ++i)
        if (equalsFolded(name, kHiveNames[i]) || equalsFolded(name, kHiveShortNames[i]))
            return static_cast<Hive>(i);
    return std::nullopt;
}

RegistryTree::RegistryTree() {
    for (std::size_t i = 0; i < kHiveCount; ++i)
        hives_[i] = RegistryKey(std::string(kHiveNames[i]));
}

RegistryKey* RegistryTree::find(Hive h, const std::vector<std::string>& path) {
    RegistryKey* key = &hive(h);
    // An empty path skips the loop and gives the hive's root itself.
    for (const std::string& part : path)
        if (!(key = key->child(part)))
            return nullptr;
    return key;
}

const RegistryKey* RegistryTree::find(Hive h, const std::vector<std::string>& path) const {
    // Casting const away lets both overloads share one walk; the result becomes const again on
    // return.
    return const_cast<RegistryTree*>(this)->find(h, path);
}

bool RegistryTree::operator==(const RegistryTree& other) const {
    for (std::size_t i = 0; i < kHiveCount; ++i)
        if (!sameKeys(hives_[i], other.hives_[i]))
            return false;
    return true;
}

} // namespace lyra
