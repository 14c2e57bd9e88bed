#pragma once
// The class-library frame demonstration (lyra-windemo --frame ...).

namespace demo {

// argv[0] is "--frame"; answers the program's exit code.
int runFrameDemo(int argc, char** argv);

} // namespace demo
