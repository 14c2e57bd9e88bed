#include "platform/com/storage/CompoundDocument.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/com/storage/CompoundFileReader.h"
#include "platform/com/storage/CompoundFileWriter.h"
#include "platform/com/storage/StreamHelpers.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

CompoundDocument::CompoundDocument(ComPtr<ILockBytes> bytes, bool writable)
    : bytes_(std::move(bytes)), writable_(writable) {}

namespace {

// Reads through the byte array's ReadAt, in pieces a ULONG can count.
class LockBytesSource final : public ByteSource {
public:
    LockBytesSource(ComPtr<ILockBytes> bytes, std::uint64_t size) : bytes_(std::move(bytes)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    HRESULT read(std::uint64_t offset, std::byte* out, std::size_t count) override {
        std::size_t done = 0;
        while (done < count && offset + done < size_) {
            const ULONG piece = static_cast<ULONG>(
                std::min<std::uint64_t>({count - done, size_ - (offset + done), std::uint64_t{1} << 30}));
            ULONG got = 0;
            ULARGE_INTEGER at{};
            at.QuadPart = offset + done;
            if (HRESULT hr = bytes_->ReadAt(at, out + done, piece, &got); FAILED(hr))
                return hr;
            if (got == 0)
                break;
            done += got;
        }
        std::memset(out + done, 0, count - done);
        return S_OK;
    }

private:
    ComPtr<ILockBytes> bytes_;
    std::uint64_t size_;
};

} // namespace

HRESULT CompoundDocument::load(bool lazy) {
    STATSTG stat{};
    if (HRESULT hr = bytes_->Stat(&stat, STATFLAG_NONAME); FAILED(hr))
        return hr;
    return cfb::readCompoundFile(std::make_shared<LockBytesSource>(bytes_, stat.cbSize.QuadPart), *root_, lazy);
}

HRESULT CompoundDocument::flush() {
    if (!bytes_)
        return STG_E_REVERTED;
    if (!writable_ || !dirty_)
        return S_OK;
    // The new file is written whole, so every stream's bytes are needed.
    if (HRESULT hr = root_->loadAll(); FAILED(hr))
        return hr;
    const std::vector<std::byte> file = cfb::writeCompoundFile(*root_);
    if (file.size() > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    ULARGE_INTEGER size{};
    size.QuadPart = file.size();
    if (HRESULT hr = bytes_->SetSize(size); FAILED(hr))
        return hr;
    ULONG written = 0;
    ULARGE_INTEGER at{};
    if (HRESULT hr = bytes_->WriteAt(at, file.data(), static_cast<ULONG>(file.size()), &written); FAILED(hr))
        return hr;
    if (written != file.size())
        return STG_E_WRITEFAULT;
    if (HRESULT hr = bytes_->Flush(); FAILED(hr))
        return hr;
    dirty_ = false;
    return S_OK;
}

void CompoundDocument::close() noexcept {
    // Called as the root storage goes; a write that fails, or runs out of
    // memory, loses the unsaved changes as a failed Commit would.
    guardHresult([&] { return flush(); });
    root_->revertAll();
    // Elements still open keep the document, but not the byte array: a file
    // is free for other opens once its root is released.
    bytes_.reset();
}

FILETIME currentFileTime() {
    using namespace std::chrono;
    // 1601-01-01 to 1970-01-01 in 100-nanosecond steps.
    constexpr ULONGLONG kEpochOffset = 116444736000000000ULL;
    const auto sinceUnix = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    const ULONGLONG value = kEpochOffset + static_cast<ULONGLONG>(std::max<long long>(sinceUnix, 0));
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

} // namespace lyra
