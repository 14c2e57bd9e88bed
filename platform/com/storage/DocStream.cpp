/*
 * Serves reads, writes and seeks on one stream element of a compound document. The bytes live in
 * the shared element, while each DocStream adds its own mode and position, so streams on the same
 * element see each other's writes at once. A call first checks that the element has not been
 * reverted, then the access mode, and then loads the element's data if it needs the bytes. Changes
 * go straight into that data and are reported to the document, whose flush is run by Commit.
 */
#include "platform/com/storage/DocStream.h"

#include <algorithm>
#include <cstring>

#include "platform/com/storage/StorageModes.h"
#include "platform/com/storage/StreamHelpers.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

DocStream::DocStream(std::shared_ptr<CompoundDocument> document, std::shared_ptr<StorageElement> element, DWORD mode)
    : document_(std::move(document)), element_(std::move(element)), mode_(mode) {
    // The destructor takes this count back, and Clone goes through this constructor too, so every
    // live stream is counted exactly once.
    ++element_->opens;
}

DocStream::~DocStream() { --element_->opens; }

HRESULT DocStream::Read(void* buffer, ULONG count, ULONG* read) {
    return guardHresult([&]() -> HRESULT {
        if (read)
            *read = 0;
        if (element_->reverted)
            return STG_E_REVERTED;
        if (!modeReads(mode_))
            return STG_E_ACCESSDENIED;
        if (HRESULT hr = element_->load(); FAILED(hr))
            return hr;
        // Counted locally because the caller may pass a null read pointer, while the position must
        // move by the true number of bytes.
        ULONG n = 0;
        const HRESULT hr = readBytesAt(element_->data, position_, buffer, count, &n);
        position_ += n;
        if (read)
            *read = n;
        return hr;
    });
}

HRESULT DocStream::Write(const void* buffer, ULONG count, ULONG* written) {
    return guardHresult([&]() -> HRESULT {
        if (written)
            *written = 0;
        if (element_->reverted)
            return STG_E_REVERTED;
        if (!modeWrites(mode_))
            return STG_E_ACCESSDENIED;
        if (HRESULT hr = element_->load(); FAILED(hr))
            return hr;
        ULONG n = 0;
        const HRESULT hr = writeBytesAt(element_->data, position_, buffer, count, &n);
        // Moves by what was stored even when hr is a failure, so position and reported count agree
        // after a partial write.
        position_ += n;
        // A write that stored nothing leaves the document unmarked.
        if (n)
            document_->changed();
        if (written)
            *written = n;
        return hr;
    });
}

HRESULT DocStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    return guardHresult([&]() -> HRESULT {
        if (element_->reverted)
            return STG_E_REVERTED;
        ULONGLONG target = 0;
        // The end of the stream comes from size(), so seeking does not load the data. On failure
        // position_ keeps its old value.
        if (HRESULT hr = seekTarget(move, origin, position_, element_->size(), &target); FAILED(hr))
            return hr;
        position_ = target;
        if (newPosition)
            newPosition->QuadPart = position_;
        return S_OK;
    });
}

HRESULT DocStream::SetSize(ULARGE_INTEGER size) {
    return guardHresult([&]() -> HRESULT {
        if (element_->reverted)
            return STG_E_REVERTED;
        if (!modeWrites(mode_))
            return STG_E_ACCESSDENIED;
        // Tested before the data is loaded and before the size is narrowed to size_t.
        if (size.QuadPart > kMaxStreamBytes)
            return STG_E_MEDIUMFULL;
        if (HRESULT hr = element_->load(); FAILED(hr))
            return hr;
        // Growing fills the new bytes with zeros. position_ is left alone, so after shrinking from
        // 100 to 40 bytes a position of 80 lies past the end.
        if (size.QuadPart != element_->data.size()) {
            element_->data.resize(static_cast<std::size_t>(size.QuadPart));
            document_->changed();
        }
        return S_OK;
    });
}

HRESULT DocStream::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
    return guardHresult([&]() -> HRESULT {
        if (element_->reverted)
            return STG_E_REVERTED;
        return copyStreamBytes(this, target, count, read, written);
    });
}

HRESULT DocStream::Commit(DWORD) {
    return guardHresult([&]() -> HRESULT {
        if (element_->reverted)
            return STG_E_REVERTED;
        // Flushes the whole document, not just this stream, and ignores the commit flags.
        return document_->flush();
    });
}

// Discards nothing: writes have already reached the shared element, so there is no private copy to
// drop.
HRESULT DocStream::Revert() { return element_->reverted ? STG_E_REVERTED : S_OK; }
HRESULT DocStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT DocStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT DocStream::Stat(STATSTG* stat, DWORD statFlag) {
    return guardHresult([&]() -> HRESULT {
        if (element_->reverted)
            return STG_E_REVERTED;
        return fillStat(stat, statFlag, element_->name, STGTY_STREAM, element_->size(), mode_);
    });
}

HRESULT DocStream::Clone(IStream** clone) {
    return guardHresult([&]() -> HRESULT {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        *clone = nullptr;
        if (element_->reverted)
            return STG_E_REVERTED;
        auto* copy = new DocStream(document_, element_, mode_);
        // The clone starts at the same place but moves on its own from here; the data stays
        // shared.
        copy->position_ = position_;
        *clone = copy;
        return S_OK;
    });
}

} // namespace lyra
