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

// Keys nest at most this deep below their hive.
constexpr std::size_t kMaxRegistryDepth = 512;
// The largest registry file read or written. A file whose keys would print
// to more than this (each key prints its full path) is refused as well, so
// that a small file cannot expand to a huge registry.
constexpr std::size_t kMaxRegistryFileSize = 16 * 1024 * 1024;

std::string formatRegistryText(const RegistryTree& tree);
// The key at path in the hive and everything below it; null when there is
// no such key.
std::optional<std::string> formatRegistrySubtree(const RegistryTree& tree, Hive hive,
                                                 const std::vector<std::string>& path);

// Null when the text is not a registry file; *error then says where and why
// ("line 3: unterminated string").
std::optional<RegistryTree> parseRegistryText(std::string_view text, std::string* error = nullptr);

} // namespace lyra
