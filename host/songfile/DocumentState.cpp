/*
 * Moves a document's persistent state between its IPersistStream and a byte vector, by way of a
 * temporary stream on global memory. Saving lets the document write the stream and copies the
 * memory out; loading fills a new stream with the bytes and lets the document read it.
 */
#include "host/songfile/DocumentState.h"

#include <limits>

#include "platform/com/storage/Storage.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

HRESULT saveDocumentState(const DocumentToStore& source, DocumentState* state) {
    if (!source.document || !state)
        return E_POINTER;
    return guardHresult([&]() -> HRESULT {
        ComPtr<IStream> stream;
        // TRUE makes the stream free its memory when it is released, so the bytes have to be
        // copied while the stream is still held.
        HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
        if (FAILED(hr))
            return hr;
        hr = source.document->Save(stream.get(), TRUE);
        if (FAILED(hr))
            return hr;
        HGLOBAL memory = nullptr;
        hr = GetHGlobalFromStream(stream.get(), &memory);
        if (FAILED(hr))
            return hr;
        // The stream's memory is exactly what the document wrote.
        const SIZE_T size = GlobalSize(memory);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(memory));
        // A null pointer is an error only when there are bytes to copy; with size 0 the vector is
        // simply empty.
        if (size && !p)
            return E_OUTOFMEMORY;
        DocumentState taken{source.clsid, std::vector<BYTE>(p, p + size)};
        if (p)
            GlobalUnlock(memory);
        *state = std::move(taken);
        return S_OK;
    });
}

HRESULT loadDocumentState(const DocumentState& state, IPersistStream* document) {
    if (!document)
        return E_POINTER;
    // IStream::Write takes a ULONG count, so a larger size would be cut short by the cast below.
    if (state.bytes.size() > std::numeric_limits<ULONG>::max())
        return E_INVALIDARG;
    return guardHresult([&]() -> HRESULT {
        ComPtr<IStream> stream;
        HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
        ULONG written = 0;
        if (SUCCEEDED(hr))
            hr = stream->Write(state.bytes.data(), static_cast<ULONG>(state.bytes.size()), &written);
        if (SUCCEEDED(hr) && written != state.bytes.size())
            hr = E_OUTOFMEMORY;
        // Writing left the position at the end; without going back, Load would find nothing to
        // read.
        if (SUCCEEDED(hr))
            hr = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        return SUCCEEDED(hr) ? document->Load(stream.get()) : hr;
    });
}

} // namespace lyra::host
