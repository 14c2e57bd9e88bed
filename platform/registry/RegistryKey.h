#pragma once
// One key of the registry tree in memory: its name as first written, its
// values and its sub-keys. Look-ups fold ASCII case; iteration is in folded
// name order, which is the order of enumeration and of the registry file.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace lyra {

struct RegistryValue {
    std::string name; // "" is the key's default value
    DWORD type = 0;
    // For string types the text without its terminator; the terminator is
    // added when the value is read.
    std::vector<BYTE> data;

    bool operator==(const RegistryValue&) const = default;
};

class RegistryKey {
public:
    using Children = std::map<std::string, std::unique_ptr<RegistryKey>>;
    using Values = std::map<std::string, RegistryValue>;

    explicit RegistryKey(std::string name = {}) : name_(std::move(name)) {}
    RegistryKey(const RegistryKey& other);
    RegistryKey& operator=(const RegistryKey& other);
    RegistryKey(RegistryKey&&) noexcept = default;
    RegistryKey& operator=(RegistryKey&&) noexcept = default;

    const std::string& name() const { return name_; }

    RegistryKey* child(std::string_view name);
    const RegistryKey* child(std::string_view name) const;
    // The existing child, or a new one named as given; *created says which.
    RegistryKey& addChild(std::string_view name, bool* created = nullptr);
    // False when there is no such child.
    bool removeChild(std::string_view name);
    const Children& children() const { return children_; }

    const RegistryValue* value(std::string_view name) const;
    // False when the value already held exactly this type and data. A value
    // written again keeps the case of its first name.
    bool setValue(std::string_view name, DWORD type, std::vector<BYTE> data);
    bool removeValue(std::string_view name);
    const Values& values() const { return values_; }

private:
    std::string name_;
    Values values_;
    Children children_;
};

} // namespace lyra
