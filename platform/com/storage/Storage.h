#pragma once
// Structured storage: streams and byte arrays on global memory, and compound
// files (the public compound file binary format, version 3: 512-byte
// sectors, a mini stream for streams below 4096 bytes) on byte arrays and on
// disk files.
//
// Storages work in direct mode; a transacted open behaves as direct. The
// element tree lives in memory while the root is open; it reaches the byte
// array when an element commits and when the root is released, and a disk
// file is replaced as a whole then (written beside it and renamed into
// place), so a crash never leaves half a file. Elements below the root must
// be opened STGM_SHARE_EXCLUSIVE, and an element is open at most once
// (clones aside): a second open answers STG_E_ACCESSDENIED. Releasing the
// root reverts every element still open (STG_E_REVERTED).
//
// A file that is not a compound file answers STG_E_FILEALREADYEXISTS (it
// exists, but is no storage); a damaged one STG_E_INVALIDHEADER or
// STG_E_DOCFILECORRUPT. Reading never follows a chain twice through one
// sector and never trusts a size beyond the bytes present.

#include "platform/com/storage/StorageInterfaces.h"
#include "platform/win32/memory/GlobalMemory.h"

// A stream over a global memory block. Null memory: a new moveable block of
// size 0. The stream's size is the block's GlobalSize and follows every
// write and SetSize, so the memory always holds exactly the stream.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream);
// E_INVALIDARG for a stream that is not on global memory.
HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory);
HRESULT CreateILockBytesOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, ILockBytes** bytes);
HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL* memory);

// A new compound file on a byte array; without STGM_CREATE the array must
// be empty (STG_E_FILEALREADYEXISTS otherwise).
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD reserved, IStorage** storage);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                                   IStorage** storage);
// Paths are UTF-16 and take "\" and "/" alike as the separator. With
// STGM_CREATE an existing file is replaced; without it an existing file
// answers STG_E_FILEALREADYEXISTS. A null name makes a storage in memory
// that vanishes with its release. Opening one file twice follows the share
// modes given (STG_E_SHAREVIOLATION when they conflict) within this process.
HRESULT StgCreateDocfile(const WCHAR* name, DWORD mode, DWORD reserved, IStorage** storage);
HRESULT StgOpenStorage(const WCHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** storage);
// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND.
HRESULT StgIsStorageFile(const WCHAR* name);
HRESULT StgIsStorageILockBytes(ILockBytes* bytes);
