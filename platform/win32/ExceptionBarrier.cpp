/*
 * Keeps one process-wide callback in an atomic, so threads may register and call it concurrently;
 * a later registration replaces it.
 */
#include "platform/win32/ExceptionBarrier.h"

#include <atomic>

namespace lyra {

namespace {

std::atomic<OwnedExceptionEnder> g_ender{nullptr};

} // namespace

void setOwnedExceptionEnder(OwnedExceptionEnder ender) noexcept { g_ender.store(ender); }

bool endOwnedException() noexcept {
    const OwnedExceptionEnder ender = g_ender.load();
    return ender && ender();
}

} // namespace lyra
