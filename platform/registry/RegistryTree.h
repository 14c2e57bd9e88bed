#pragma once
// The three hives in memory.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryKey.h"

namespace lyra {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };
constexpr std::size_t kHiveCount = 3;

// "HKEY_CLASSES_ROOT" ...
std::string_view hiveName(Hive hive);
// The hive of a full name or of its short form (HKCR, HKCU, HKLM), any case.
std::optional<Hive> hiveFromName(std::string_view name);

class RegistryTree {
public:
    RegistryTree();

    RegistryKey& hive(Hive h) { return hives_[static_cast<std::size_t>(h)]; }
    const RegistryKey& hive(Hive h) const { return hives_[static_cast<std::size_t>(h)]; }

    // The key at path below the hive's root, null when a part is missing.
    RegistryKey* find(Hive h, const std::vector<std::string>& path);
    const RegistryKey* find(Hive h, const std::vector<std::string>& path) const;

    bool operator==(const RegistryTree& other) const;

private:
    std::array<RegistryKey, kHiveCount> hives_;
};

} // namespace lyra
