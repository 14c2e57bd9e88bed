#pragma once
// The subcommands of the lyra program. Each takes the arguments after its
// name and answers the exit status: 0 done, 1 failed (the message names what
// the user typed), 2 a usage error. Every command answers -h and --help on
// standard output; "--" ends the options, so a file may be named "-x".

#include <span>
#include <string_view>

namespace lyra::app {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<char*> args);
};

std::span<const Command> commands();

// lyra without a command, or with -h, --help or help: the list of commands
// (on standard output for help, else on standard error with status 2).
int usageCommand(std::span<char*> args);

int dumpCommand(std::span<char*> args);
int convertCommand(std::span<char*> args);
int demoCommand(std::span<char*> args);
int playCommand(std::span<char*> args);
int setupCommand(std::span<char*> args);

} // namespace lyra::app
