#pragma once
// Global memory handles (HGLOBAL): the blocks that streams on global memory
// and clipboard-style exchanges pass around.
//
// A fixed block's handle is the address of its bytes. A moveable block's
// handle is an opaque value that GlobalLock turns into the current address;
// GlobalReAlloc may move an unlocked moveable block. Every handle is looked up
// in a table of live blocks, so a stale, freed or made-up handle is refused
// with ERROR_INVALID_HANDLE instead of being dereferenced. A block of size 0
// still locks to a valid (empty) address. New bytes, from GlobalAlloc or a
// growing GlobalReAlloc, are always zero, as if GMEM_ZEROINIT were given.

#include "platform/win32/WinError.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had (sizes of
// 2 GiB and more are refused outright, as on a 32-bit system); unknown flag
// bits are ignored.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Grows or shrinks a block. Without GMEM_MOVEABLE in flags a fixed or locked
// block must stay where it is, so it can only shrink or grow within what it
// already holds. With GMEM_MODIFY only attribute flags would change; the
// attributes have no meaning here, so it answers the handle. Null on failure;
// the old block is then unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
// Null on success; the handle itself when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL mem);
// The block's address, counting one lock; null for a bad handle.
LPVOID GlobalLock(HGLOBAL mem);
// TRUE while the block stays locked; FALSE when the count reached 0 (last
// error 0), for a fixed block (which counts no locks; last error 0), or when
// the handle is bad or the block not locked (last error set).
BOOL GlobalUnlock(HGLOBAL mem);
// The size asked for, exactly; 0 for a bad handle (last error set).
SIZE_T GlobalSize(HGLOBAL mem);
// The lock count in the low byte; GMEM_INVALID_HANDLE for a bad handle.
UINT GlobalFlags(HGLOBAL mem);
// The handle of a block from an address GlobalLock answered; null if none.
HGLOBAL GlobalHandle(LPCVOID address);

namespace lyra {

// Live global blocks, so tests can prove that a stream released its memory.
std::size_t liveGlobalBlocks();

} // namespace lyra
