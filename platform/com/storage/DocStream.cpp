#include "platform/com/storage/DocStream.h"

#include <algorithm>
#include <cstring>

#include "platform/com/storage/StorageModes.h"
#include "platform/com/storage/StreamHelpers.h"

namespace lyra {

DocStream::DocStream(std::shared_ptr<CompoundDocument> document, std::shared_ptr<StorageElement> element, DWORD mode)
    : document_(std::move(document)), element_(std::move(element)), mode_(mode) {
    ++element_->opens;
}

DocStream::~DocStream() { --element_->opens; }

HRESULT DocStream::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_ISequentialStream && riid != IID_IStream) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
}

ULONG DocStream::AddRef() { return ++refs_; }

ULONG DocStream::Release() {
    const ULONG r = --refs_;
    if (r == 0)
        delete this;
    return r;
}

HRESULT DocStream::Read(void* buffer, ULONG count, ULONG* read) {
    if (read)
        *read = 0;
    if (element_->reverted)
        return STG_E_REVERTED;
    if (!modeReads(mode_))
        return STG_E_ACCESSDENIED;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    const auto& data = element_->data;
    const ULONGLONG n = position_ >= data.size() ? 0 : std::min<ULONGLONG>(count, data.size() - position_);
    if (n)
        std::memcpy(buffer, data.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    if (read)
        *read = static_cast<ULONG>(n);
    return S_OK;
}

HRESULT DocStream::Write(const void* buffer, ULONG count, ULONG* written) {
    if (written)
        *written = 0;
    if (element_->reverted)
        return STG_E_REVERTED;
    if (!modeWrites(mode_))
        return STG_E_ACCESSDENIED;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    if (count == 0)
        return S_OK;
    const ULONGLONG end = position_ + count;
    if (end > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    auto& data = element_->data;
    if (end > data.size())
        data.resize(static_cast<std::size_t>(end));
    std::memcpy(data.data() + position_, buffer, count);
    position_ = end;
    document_->changed();
    if (written)
        *written = count;
    return S_OK;
}

HRESULT DocStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    if (element_->reverted)
        return STG_E_REVERTED;
    ULONGLONG target = 0;
    if (HRESULT hr = seekTarget(move, origin, position_, element_->data.size(), &target); FAILED(hr))
        return hr;
    position_ = target;
    if (newPosition)
        newPosition->QuadPart = position_;
    return S_OK;
}

HRESULT DocStream::SetSize(ULARGE_INTEGER size) {
    if (element_->reverted)
        return STG_E_REVERTED;
    if (!modeWrites(mode_))
        return STG_E_ACCESSDENIED;
    if (size.QuadPart > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    if (size.QuadPart != element_->data.size()) {
        element_->data.resize(static_cast<std::size_t>(size.QuadPart));
        document_->changed();
    }
    return S_OK;
}

HRESULT DocStream::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
    if (element_->reverted)
        return STG_E_REVERTED;
    return copyStreamBytes(this, target, count, read, written);
}

HRESULT DocStream::Commit(DWORD) {
    if (element_->reverted)
        return STG_E_REVERTED;
    return document_->flush();
}

HRESULT DocStream::Revert() { return element_->reverted ? STG_E_REVERTED : S_OK; }
HRESULT DocStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT DocStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT DocStream::Stat(STATSTG* stat, DWORD statFlag) {
    if (element_->reverted)
        return STG_E_REVERTED;
    return fillStat(stat, statFlag, element_->name, STGTY_STREAM, element_->data.size(), mode_);
}

HRESULT DocStream::Clone(IStream** clone) {
    if (!clone)
        return STG_E_INVALIDPOINTER;
    *clone = nullptr;
    if (element_->reverted)
        return STG_E_REVERTED;
    auto* copy = new DocStream(document_, element_, mode_);
    copy->position_ = position_;
    *clone = copy;
    return S_OK;
}

} // namespace lyra
