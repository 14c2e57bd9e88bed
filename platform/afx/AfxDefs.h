#pragma once
// The class library's small shared definitions: list and map positions and
// the assertion macros. A failed assertion is a programmer error: it reports
// where and stops the process.

#include "platform/win32/WinError.h"

// An opaque place in a list or map, handed out by the container and valid
// until the entry it names is removed.
struct __POSITION {};
using POSITION = __POSITION*;

namespace lyra::afx {
[[noreturn]] void assertionFailed(const char* file, int line, const char* expression);
} // namespace lyra::afx

#define ASSERT(expr) ((expr) ? static_cast<void>(0) : ::lyra::afx::assertionFailed(__FILE__, __LINE__, #expr))
// Evaluates expr in every build; asserts on it as ASSERT does.
#define VERIFY(expr) ASSERT(expr)
