// Any input either is refused or reads as a tree whose written form reads
// back as the same tree and is written again byte for byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/registry/RegistryText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto tree = lyra::parseRegistryText(input);
    if (!tree)
        return 0;
    const std::string text = lyra::formatRegistryText(*tree);
    const auto again = lyra::parseRegistryText(text);
    if (!again || !(*again == *tree) || lyra::formatRegistryText(*again) != text)
        __builtin_trap();
    return 0;
}
