#pragma once
// A command's string resource: up to three lines separated by "\n", the
// status-line prompt, the tooltip and command name, and the genre of the
// Shortcut Key dialog. Every user reads the lines through this one parser.

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/WinTypes.h"

namespace lyra {

class CommandString {
public:
    explicit CommandString(std::string_view text);
    // The string resource id of module; none when it has no such string.
    static std::optional<CommandString> Load(HINSTANCE module, UINT id);

    // The first line: what the status line shows.
    const std::string& Prompt() const { return prompt_; }
    // The second line; empty when the text has fewer lines.
    const std::string& Name() const { return name_; }
    // The third line; empty when the text has fewer lines.
    const std::string& Genre() const { return genre_; }
    // What a tooltip shows: the second line, or the whole text when it has
    // only one.
    const std::string& Tooltip() const { return hasName_ ? name_ : prompt_; }

private:
    std::string prompt_;
    std::string name_;
    std::string genre_;
    bool hasName_ = false;
};

} // namespace lyra
