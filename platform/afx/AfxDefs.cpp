/*
 * Reports a failed assertion on stderr, flushes it because abort need not flush streams, and ends
 * the process.
 */
#include "platform/afx/AfxDefs.h"

#include <cstdio>
#include <cstdlib>

namespace lyra::afx {

void assertionFailed(const char* file, int line, const char* expression) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expression);
    std::fflush(stderr);
    std::abort();
}

} // namespace lyra::afx
