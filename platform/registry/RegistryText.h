#pragma once
// The text form of the registry file (described in docs/registry.md):
//
//   ; comment
//   [HKEY_CLASSES_ROOT\CLSID\{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}]
//   @="Strumline"
//   "Type"=dword:00000052
//   "Icon"=expand:"%ROOT%\\x.so"
//   "Blob"=hex:01,ff
//   "Other"=hex(7):61,00
//
// Keys are written depth first in folded name order, values likewise, so two
// equal trees always give the same text.

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/RegistryTree.h"

namespace lyra {

std::string formatRegistryText(const RegistryTree& tree);
// The key at path in the hive and everything below it; null when there is
// no such key.
std::optional<std::string> formatRegistrySubtree(const RegistryTree& tree, Hive hive,
                                                 const std::vector<std::string>& path);

// Null when the text is not a registry file; *error then says where and why
// ("line 3: unterminated string").
std::optional<RegistryTree> parseRegistryText(std::string_view text, std::string* error = nullptr);

} // namespace lyra
