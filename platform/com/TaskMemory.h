#pragma once
// COM task memory: the one heap on which memory crosses a host or plug-in
// boundary. Every block is counted, so tests can prove that an operation
// leaves no block behind.

#include <cstddef>

#include "platform/win32/WinTypes.h"

void* CoTaskMemAlloc(SIZE_T size);
// Null pointer: as CoTaskMemAlloc. Size 0 with a pointer: frees it and answers
// null. Failure: null, and the old block stays valid.
void* CoTaskMemRealloc(void* block, SIZE_T size);
void CoTaskMemFree(void* block);

namespace lyra {

struct TaskMemoryStats {
    std::size_t liveBlocks;
    std::size_t liveBytes;
};
TaskMemoryStats taskMemoryStats();

// Makes the Nth allocation from now (1 = the next one) fail, so tests can
// drive allocation-failure paths; 0 switches failing off.
void failTaskMemoryAllocation(std::size_t nth);

} // namespace lyra
