#include "framework/accel/CommandString.h"

#include <vector>

#include "platform/win32/WinUser.h"

namespace lyra {
namespace {

// Cuts the first line off text and answers it; text keeps what follows the
// "\n", or becomes empty.
std::string_view takeLine(std::string_view& text, bool* more) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    *more = end != std::string_view::npos;
    text.remove_prefix(*more ? end + 1 : text.size());
    return line;
}

} // namespace

CommandString::CommandString(std::string_view text) {
    bool more = false;
    prompt_ = takeLine(text, &more);
    if (!more)
        return;
    hasName_ = true;
    name_ = takeLine(text, &more);
    if (more)
        genre_ = takeLine(text, &more);
}

std::optional<CommandString> CommandString::Load(HINSTANCE module, UINT id) {
    std::vector<char> buffer(4096);
    if (LoadString(module, id, buffer.data(), static_cast<int>(buffer.size())) <= 0)
        return std::nullopt;
    return CommandString(buffer.data());
}

} // namespace lyra
