#pragma once
// lyra run: the host application, on the X display or driven by a script.

#include <span>

namespace lyra::app {

int runCommand(std::span<char*> args);

} // namespace lyra::app
