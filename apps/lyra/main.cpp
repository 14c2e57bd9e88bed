// lyra: the stand-in sequencer host as a program.

#include <span>

#include "apps/lyra/LyraCommands.h"
#include "apps/lyra/RunCommand.h"

int main(int argc, char** argv) {
    // With argc 0, argc - 1 would become a huge size, so the span is made empty.
    std::span<char*> args(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    if (!args.empty()) {
        if (std::string_view(args[0]) == "run")
            return lyra::app::runCommand(args.subspan(1));
        for (const lyra::app::Command& c : lyra::app::commands())
            if (c.name == args[0])
                return c.run(args.subspan(1));
    }
    // The arguments still begin with the unknown name, which usageCommand() prints.
    return lyra::app::usageCommand(args);
}
