#pragma once
// ILockBytes over a disk file. An existing file is read where it lies, on
// demand, until the first write; from then on (and for a new file) the bytes
// are held in memory. Flush replaces
// the file whole through a FileReplacement, so the file on disk is always
// either the old or the new whole, a link is written through to its file,
// and a killed writer's temporary file is removed by the next writer. Opens of one file
// within the process are checked against each other's share modes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/storage/StorageInterfaces.h"

namespace lyra {

class FileShareSlot;

class FileLockBytes final : public ComObject<SingleThreadedCount, ILockBytes> {
public:
    // Opens an existing file (create false) or prepares a new one (create
    // true: replace says whether an existing file may be replaced). mode is
    // the STGM access and share part; STGM_DELETEONRELEASE removes the file
    // when the byte array is released.
    static HRESULT open(const std::u16string& name, DWORD mode, bool create, bool replace, ILockBytes** out);

    STDMETHOD(ReadAt)(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    STDMETHOD(WriteAt)(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override;
    STDMETHOD(Flush)() override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) override;

private:
    FileLockBytes() = default;
    ~FileLockBytes() override;

    // Reads the whole file into bytes_ before its first change.
    HRESULT holdInMemory();

    std::u16string name_;
    std::string path_;
    DWORD mode_ = 0;
    int fd_ = -1;                // the file as opened, while not in memory
    std::uint64_t fileSize_ = 0; // its size then
    bool inMemory_ = false;
    std::vector<std::byte> bytes_;
    bool dirty_ = false;
    std::unique_ptr<FileShareSlot> share_;
};

// Whether the file (or what a link names) exists.
bool fileExists(const std::u16string& name);

// The contents of a file, for StgIsStorageFile and the like: at most limit
// bytes from the start.
HRESULT readFilePrefix(const std::u16string& name, std::size_t limit, std::vector<std::byte>* out);

} // namespace lyra
