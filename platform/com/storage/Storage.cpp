/*
 * Holds the entry points that callers use to make or open streams, byte arrays and compound files.
 * Each one clears its out parameter, checks its arguments and picks the backing: a global memory
 * block, the caller's byte array or a disk file. The storage functions then meet in rootOn, which
 * puts a CompoundDocument on the byte array and hands out a DocStorage for its root. The two Is
 * functions look only at the leading bytes and build no document.
 */
#include "platform/com/storage/Storage.h"

#include "platform/com/storage/CompoundFileFormat.h"
#include "platform/com/storage/CompoundFileReader.h"
#include "platform/com/storage/DocStorage.h"
#include "platform/com/storage/FileLockBytes.h"
#include "platform/com/storage/HGlobalLockBytes.h"
#include "platform/com/storage/HGlobalStream.h"
#include "platform/com/storage/StorageModes.h"
#include "platform/win32/ExceptionBarrier.h"

using lyra::ComPtr;

namespace {

// Finds the block behind an interface by asking the object for IGlobalMemoryAccess, which both the
// stream and the byte array on global memory implement. A null object, or one that lacks the
// interface, gives null, which the callers turn into E_INVALIDARG. The handle is only lent: the
// object may still free it on its last release.
HGLOBAL globalFrom(IUnknown* object) {
    ComPtr<lyra::IGlobalMemoryAccess> access;
    if (!object || FAILED(object->QueryInterface(lyra::IID_IGlobalMemoryAccess, access.putVoid())))
        return nullptr;
    return access->GetGlobalMemory();
}

// writeNow: a created storage is written at once, so that a new file exists,
// complete and empty, from the start. A file being replaced keeps its old
// content until the first commit or the release.
// lazy: the streams' bytes are read when each is used (a disk file).
HRESULT rootOn(ComPtr<ILockBytes> bytes, DWORD mode, bool create, std::u16string name, IStorage** storage,
               bool writeNow = true, bool lazy = false) {
    auto document = std::make_shared<lyra::CompoundDocument>(std::move(bytes), lyra::modeWrites(mode));
    if (create) {
        // A created document is never loaded, so whatever the byte array already holds is not
        // parsed and cannot make the creation fail.
        document->changed();
    } else if (HRESULT hr = document->load(lazy); FAILED(hr)) {
        return hr;
    }
    auto* root = new lyra::DocStorage(document, document->root(), mode, 0, std::move(name));
    if (create && writeNow) {
        if (HRESULT hr = document->flush(); FAILED(hr)) {
            // The caller has not been given the root yet, so it must be released here. The out
            // parameter keeps the null that the entry point stored in it.
            root->Release();
            return hr;
        }
    }
    *storage = root;
    return S_OK;
}

ULONGLONG sizeOf(ILockBytes* bytes) {
    // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
    STATSTG stat{};
    return SUCCEEDED(bytes->Stat(&stat, STATFLAG_NONAME)) ? stat.cbSize.QuadPart : 0;
}

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!stream)
            return E_INVALIDARG;
        *stream = nullptr;
        if (!memory) {
            // The caller has no handle to a block made here. If deleteOnRelease is FALSE, it must
            // fetch the handle with GetHGlobalFromStream before the last release, or it has
            // nothing to free the block by.
            memory = GlobalAlloc(GMEM_MOVEABLE, 0);
            if (!memory)
                return E_OUTOFMEMORY;
        } else if (GlobalFlags(memory) == GMEM_INVALID_HANDLE) {
            return E_INVALIDARG;
        }
        auto shared = std::make_shared<lyra::HGlobalStream::Shared>();
        shared->memory = memory;
        // BOOL is an integer, so any nonzero value counts as true. The flag goes into the shared
        // record and therefore holds for later clones too.
        shared->deleteOnRelease = deleteOnRelease != FALSE;
        *stream = new lyra::HGlobalStream(std::move(shared));
        return S_OK;
    });
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!memory)
            return E_INVALIDARG;
        *memory = globalFrom(stream);
        // A null handle doubles as the sign of failure, so the out parameter is null whenever
        // E_INVALIDARG is returned for the stream.
        return *memory ? S_OK : E_INVALIDARG;
    });
}

HRESULT CreateILockBytesOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, ILockBytes** bytes) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!bytes)
            return E_INVALIDARG;
        *bytes = nullptr;
        if (!memory) {
            // As with a stream, a block made here can be reached only through the new object, by
            // way of GetHGlobalFromILockBytes.
            memory = GlobalAlloc(GMEM_MOVEABLE, 0);
            if (!memory)
                return E_OUTOFMEMORY;
        } else if (GlobalFlags(memory) == GMEM_INVALID_HANDLE) {
            return E_INVALIDARG;
        }
        *bytes = new lyra::HGlobalLockBytes(memory, deleteOnRelease != FALSE);
        return S_OK;
    });
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL* memory) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!memory)
            return E_INVALIDARG;
        *memory = globalFrom(bytes);
        return *memory ? S_OK : E_INVALIDARG;
    });
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD, IStorage** storage) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!storage)
            return STG_E_INVALIDPOINTER;
        *storage = nullptr;
        if (!bytes)
            return STG_E_INVALIDPOINTER;
        if (HRESULT hr = lyra::checkRootMode(mode); FAILED(hr))
            return hr;
        // Creating means writing the empty file structure, so a read-only mode is refused before
        // the byte array is touched.
        if (!lyra::modeWrites(mode))
            return STG_E_INVALIDFLAG;
        // An array of 512 bytes is refused without STGM_CREATE, whatever those bytes are; with the
        // flag the size is not even asked for.
        if (!(mode & STGM_CREATE) && sizeOf(bytes) != 0)
            return STG_E_FILEALREADYEXISTS;
        return rootOn(ComPtr<ILockBytes>(bytes), mode, true, {}, storage);
    });
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, IStorage* priority, DWORD mode, SNB exclude, DWORD,
                                   IStorage** storage) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!storage)
            return STG_E_INVALIDPOINTER;
        *storage = nullptr;
        if (!bytes)
            return STG_E_INVALIDPOINTER;
        if (HRESULT hr = lyra::checkRootMode(mode); FAILED(hr))
            return hr;
        // This function never creates, so the flag is a contradiction and is refused rather than
        // ignored.
        if (mode & STGM_CREATE)
            return STG_E_INVALIDFLAG;
        // Neither a priority storage nor an exclusion list is supported; the caller is told so
        // instead of getting a storage that silently includes everything.
        if (priority || exclude)
            return STG_E_INVALIDPARAMETER;
        return rootOn(ComPtr<ILockBytes>(bytes), mode, false, {}, storage);
    });
}

HRESULT StgCreateDocfile(const WCHAR* name, DWORD mode, DWORD, IStorage** storage) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!storage)
            return STG_E_INVALIDPOINTER;
        *storage = nullptr;
        if (HRESULT hr = lyra::checkRootMode(mode); FAILED(hr))
            return hr;
        if (!lyra::modeWrites(mode))
            return STG_E_INVALIDFLAG;
        ComPtr<ILockBytes> bytes;
        if (!name) {
            // TRUE ties the block to the byte array object, so the memory goes when that object
            // does. Nothing else holds the handle.
            if (HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put()); FAILED(hr))
                return hr;
            return rootOn(std::move(bytes), mode, true, {}, storage);
        }
        const std::u16string path(name);
        // Must be asked before the open below, which may create the file and would then make the
        // answer true in either case.
        const bool replacing = lyra::fileExists(path);
        if (HRESULT hr = lyra::FileLockBytes::open(path, mode, true, (mode & STGM_CREATE) != 0, bytes.put());
            FAILED(hr))
            return hr;
        // A new path is written at once. For an existing file replaced under STGM_CREATE, writeNow
        // is false, so a caller that gives up before the first commit has not yet overwritten the
        // old content by creating the storage.
        return rootOn(std::move(bytes), mode, true, path, storage, !replacing);
    });
}

HRESULT StgOpenStorage(const WCHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD, IStorage** storage) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!storage)
            return STG_E_INVALIDPOINTER;
        *storage = nullptr;
        if (!name)
            return STG_E_INVALIDNAME;
        if (HRESULT hr = lyra::checkRootMode(mode); FAILED(hr))
            return hr;
        if (mode & STGM_CREATE)
            return STG_E_INVALIDFLAG;
        if (priority || exclude)
            return STG_E_INVALIDPARAMETER;
        const std::u16string path(name);
        ComPtr<ILockBytes> bytes;
        if (HRESULT hr = lyra::FileLockBytes::open(path, mode, false, false, bytes.put()); FAILED(hr))
            return hr;
        // The last argument asks for lazy loading, so opening a large file does not read every
        // stream. The false before it has no effect here, since writeNow counts only when
        // creating.
        return rootOn(std::move(bytes), mode, false, path, storage, false, true);
    });
}

HRESULT StgIsStorageFile(const WCHAR* name) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!name)
            return STG_E_INVALIDNAME;
        std::vector<std::byte> head;
        // A file that cannot be read gives its error code, so S_FALSE is kept for a readable file
        // without the signature.
        if (HRESULT hr = lyra::readFilePrefix(name, lyra::cfb::kHeaderSize, &head); FAILED(hr))
            return hr;
        return lyra::cfb::hasCompoundFileSignature(head) ? S_OK : S_FALSE;
    });
}

HRESULT StgIsStorageILockBytes(ILockBytes* bytes) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!bytes)
            return STG_E_INVALIDPOINTER;
        std::byte head[8]{};
        ULONG got = 0;
        ULARGE_INTEGER at{};
        if (HRESULT hr = bytes->ReadAt(at, head, sizeof head, &got); FAILED(hr))
            return hr;
        // Only the bytes really read are judged, so an array shorter than the signature is not
        // compared against the zeros that fill the rest of head.
        return lyra::cfb::hasCompoundFileSignature(std::span<const std::byte>(head, got)) ? S_OK : S_FALSE;
    });
}
