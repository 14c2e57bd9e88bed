#pragma once
// Keeps C++ exceptions from crossing a boundary that C callers stand on: a
// COM method, a plug-in export, a window procedure, a hook. The caller on
// the other side (the host, the message loop) knows nothing of exceptions,
// so each entry point runs its body through one of these and answers a
// failure the caller understands instead.
//
//   HRESULT Foo::Bar(int x) { return lyra::guardHresult([&] { return bar(x); }); }
//   LRESULT r = lyra::guardResult(LRESULT{0}, [&] { return proc(h, m, w, l); });

#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/win32/WinError.h"

namespace lyra {

// A layer whose exceptions are pointers to objects it owns (the class
// library throws CException*) names here how to end one that an entry point
// stopped: the function rethrows the current exception and answers whether
// it was one of the layer's, which it then reported and freed. Without it
// such an exception would be dropped here and never freed.
using OwnedExceptionEnder = bool (*)() noexcept;
void setOwnedExceptionEnder(OwnedExceptionEnder ender) noexcept;
// Ends the current exception through the registered ender; false when none
// is registered or the exception is not the ender's.
bool endOwnedException() noexcept;

// Says on stderr what was stopped, so that a swallowed fault is still seen
// by whoever runs the program.
inline void reportStoppedException() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lyra: exception stopped at an entry point: %s\n", e.what());
    } catch (...) {
        if (!endOwnedException())
            std::fprintf(stderr, "lyra: exception stopped at an entry point\n");
    }
}

// Runs a COM entry point's body. An exception becomes E_OUTOFMEMORY when
// memory ran out and E_UNEXPECTED otherwise. A body returning nothing
// answers S_OK.
template <class Body>
HRESULT guardHresult(Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            std::invoke(std::forward<Body>(body));
            return S_OK;
        } else {
            return static_cast<HRESULT>(std::invoke(std::forward<Body>(body)));
        }
    } catch (const std::bad_alloc&) {
        reportStoppedException();
        return E_OUTOFMEMORY;
    } catch (...) {
        reportStoppedException();
        return E_UNEXPECTED;
    }
}

// Runs an entry point whose failure is a plain value (a window procedure's
// LRESULT, a BOOL, a count): an exception answers fallback.
template <class Result, class Body>
Result guardResult(Result fallback, Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            std::invoke(std::forward<Body>(body));
            return fallback;
        } else {
            return static_cast<Result>(std::invoke(std::forward<Body>(body)));
        }
    } catch (...) {
        reportStoppedException();
        return fallback;
    }
}

} // namespace lyra
