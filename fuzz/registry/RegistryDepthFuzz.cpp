// The registry reader at depth: a few input bytes stand for a large, deeply
// nested file, so that nesting and expansion limits are reached in every
// run (plain inputs of a few kilobytes never get there).
//
// Input: two bytes of depth (times 8, up to 524,280 levels), one byte of
// shape, then a key name and free text. The file made from them has one key
// line per level of a chain of that depth (or only the deepest line), each
// name built from the input's name, values on some levels, and the free text
// after it. Whatever is accepted nests no deeper than the limit, prints to
// no more than the limit, and reads back as the same tree.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryText.h"

namespace {

bool depthWithin(const lyra::RegistryKey& key, std::size_t depth) {
    // Iterative, as the reader is: the tree may be deep if the limit broke.
    struct At {
        const lyra::RegistryKey* key;
        std::size_t depth;
    };
    std::vector<At> pending{{&key, 0}};
    while (!pending.empty()) {
        const At at = pending.back();
        pending.pop_back();
        if (at.depth > depth)
            return false;
        for (const auto& [childName, child] : at.key->children())
            pending.push_back({child.get(), at.depth + 1});
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t depth = ((std::size_t{data[0]} << 8) | data[1]) * 8;
    const std::uint8_t shape = data[2];
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::size_t cut = std::min<std::size_t>(rest.find('\n'), 16);
    std::string name(rest.substr(0, cut == std::string_view::npos ? rest.size() : cut));
    if (name.empty())
        name = "k";
    const std::string_view tail = cut < rest.size() ? rest.substr(cut) : std::string_view();

    static const char* const kHives[] = {"HKEY_CURRENT_USER", "HKLM", "hkcr", "HKEY_NOWHERE"};
    std::string text = (shape & 0x10) ? "\xEF\xBB\xBF; LYRA registry\r\n" : "; LYRA registry\n";
    const char* const end = (shape & 0x20) ? "\r" : "\n";
    std::string path = kHives[shape & 3];
    for (std::size_t level = 1; level <= depth; ++level) {
        path += '\\';
        path += name;
        if (shape & 0x40)
            path += std::to_string(level % 7);
        // Every level, or only the deepest one (which makes the whole chain).
        if ((shape & 0x04) || level == depth) {
            text += '[' + path + ']' + end;
            if ((shape & 0x08) && level % 3 == 0)
                text += std::string("\"v\"=dword:") + (level % 2 ? "0000002a" : "ffffffff") + end;
        }
        if (text.size() > lyra::kMaxRegistryFileSize + 1024 * 1024)
            break;
    }
    text += tail;

    const auto tree = lyra::parseRegistryText(text);
    if (!tree)
        return 0;
    for (const lyra::Hive hive : {lyra::Hive::ClassesRoot, lyra::Hive::CurrentUser, lyra::Hive::LocalMachine})
        if (!depthWithin(tree->hive(hive), lyra::kMaxRegistryDepth))
            __builtin_trap();
    const std::string written = lyra::formatRegistryText(*tree);
    if (written.size() > lyra::kMaxRegistryFileSize)
        __builtin_trap();
    const auto again = lyra::parseRegistryText(written);
    if (!again || !(*again == *tree))
        __builtin_trap();
    return 0;
}
