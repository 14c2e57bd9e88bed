#pragma once
// The subcommands of the lyra program. Each takes the arguments after its
// name and answers the exit status.

#include <span>
#include <string_view>

namespace lyra::app {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<char*> args);
};

std::span<const Command> commands();

int dumpCommand(std::span<char*> args);
int convertCommand(std::span<char*> args);
int demoCommand(std::span<char*> args);
int playCommand(std::span<char*> args);

} // namespace lyra::app
