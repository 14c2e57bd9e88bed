/*
 * Forwards file calls to a COM stream and turns failed HRESULTs into 0, -1 or FALSE. The
 * constructor takes a reference and Close gives it back; from then on the calls see a null pointer
 * and fail early.
 */
#include "framework/stream/CStreamFile.h"

#include "platform/com/TaskMemory.h"

CStreamFile::CStreamFile(IStream* stream) : m_pStream(stream) {
    if (m_pStream)
        m_pStream->AddRef();
}

CStreamFile::~CStreamFile() { Close(); }

BOOL CStreamFile::Close() {
    if (IStream* stream = m_pStream) {
        // Cleared before the release, so the destructor's Close after an explicit one releases
        // nothing twice.
        m_pStream = nullptr;
        stream->Release();
    }
    return TRUE;
}

UINT CStreamFile::Read(void* buffer, UINT count) {
    if (!m_pStream || count == 0)
        return 0;
    ULONG read = 0;
    if (FAILED(m_pStream->Read(buffer, count, &read)))
        return 0;
    // Caps the count at the buffer's size, whatever the stream reports.
    return read <= count ? read : count;
}

BOOL CStreamFile::Write(const void* buffer, UINT count) {
    if (!m_pStream)
        return FALSE;
    if (count == 0)
        return TRUE;
    ULONG written = 0;
    // A short write counts as failure, though some bytes may be stored.
    return SUCCEEDED(m_pStream->Write(buffer, count, &written)) && written == count;
}

// The origin is passed on unchanged, so it must be a STREAM_SEEK value.
LONGLONG CStreamFile::Seek(LONGLONG offset, UINT from) {
    if (!m_pStream)
        return -1;
    LARGE_INTEGER move{};
    move.QuadPart = offset;
    ULARGE_INTEGER position{};
    if (FAILED(m_pStream->Seek(move, from, &position)))
        return -1;
    return static_cast<LONGLONG>(position.QuadPart);
}

ULONGLONG CStreamFile::GetPosition() const {
    if (!m_pStream)
        return 0;
    // Moving by zero from the current position reports it without changing it.
    LARGE_INTEGER none{};
    ULARGE_INTEGER position{};
    if (FAILED(m_pStream->Seek(none, STREAM_SEEK_CUR, &position)))
        return 0;
    return position.QuadPart;
}

ULONGLONG CStreamFile::GetLength() const {
    if (!m_pStream)
        return 0;
    STATSTG stat{};
    if (FAILED(m_pStream->Stat(&stat, STATFLAG_NONAME)))
        return 0;
    CoTaskMemFree(stat.pwcsName);
    return stat.cbSize.QuadPart;
}

BOOL CStreamFile::SetLength(ULONGLONG length) {
    if (!m_pStream)
        return FALSE;
    ULARGE_INTEGER size{};
    size.QuadPart = length;
    return SUCCEEDED(m_pStream->SetSize(size));
}
