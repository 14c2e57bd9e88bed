#pragma once
// The system's own window classes (the standard and common controls). They
// are registered once per process, the first time any class is looked up, so
// no program has to call an initialisation function before creating a dialog.

#include "platform/win32/WinUser.h"

namespace lyra {

// Registers every system class that is not registered yet. Safe to call more
// than once and from any thread.
void ensureSystemClasses();

} // namespace lyra
