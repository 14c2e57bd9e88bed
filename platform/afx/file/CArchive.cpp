/*
 * Packs values into bytes and back through one buffer in front of a CFile. The typed operators
 * turn a value into little-endian bytes for Write, or rebuild it from bytes fetched by ReadExact,
 * which treats a short read as failure. When storing, m_nCur counts the bytes waiting and a full
 * buffer is flushed; when loading, m_nCur runs up to m_nMax and then the buffer is refilled. The
 * last stored bytes stay in the buffer until Flush, Close or the destructor, so the file must stay
 * open until then.
 */
#include "platform/afx/file/CArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A lying string length must not allocate more than the data can hold: the
// text is read in slices of this size.
constexpr UINT kStringSlice = 0x10000;

// The shifts make the byte order independent of the machine: the WORD 0x1234 is stored as 34 12.
template <class T>
void putLittleEndian(BYTE* out, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<BYTE>(static_cast<std::uint64_t>(v) >> (8 * i));
}

template <class T>
T getLittleEndian(const BYTE* in) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

// A size of zero or less becomes 4096: with an empty buffer Write would loop without ever taking a
// byte.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file), m_bLoading((mode & load) != 0), m_bFlushOnDelete((mode & bNoFlushOnDelete) == 0),
      m_buffer(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 4096)) {
    ASSERT(file != nullptr);
}

// A loading archive is closed here too, which seeks back over its unread bytes. The answer of
// Close is lost, so call Close first where failure matters.
CArchive::~CArchive() {
    if (m_pFile && m_bFlushOnDelete)
        Close();
}

void CArchive::FillBuffer() {
    m_nMax = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    m_nCur = 0;
}

UINT CArchive::Read(void* buffer, UINT count) {
    ASSERT(IsLoading());
    if (!m_pFile || m_bFailed || !buffer)
        return 0;
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        // On a fresh archive, reading 5000 bytes through a 4096-byte buffer copies 4096, refills,
        // then copies 904; a refill of 0 bytes ends the loop short.
        if (m_nCur == m_nMax) {
            FillBuffer();
            if (m_nMax == 0)
                break;
        }
        const std::size_t n = std::min<std::size_t>(count - done, m_nMax - m_nCur);
        std::memcpy(out + done, m_buffer.data() + m_nCur, n);
        m_nCur += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count) {
    // A partial read is zeroed as a whole, so no half-read number gets out. After a failure Read
    // gives 0, so later values are zeroed here as well.
    if (Read(buffer, count) != count) {
        m_bFailed = TRUE;
        std::memset(buffer, 0, count);
    }
}

void CArchive::Write(const void* buffer, UINT count) {
    ASSERT(IsStoring());
    if (!m_pFile || m_bFailed || count == 0)
        return;
    const auto* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        // Flushed only when more bytes are waiting, so a write that just fills the buffer shows no
        // failure until a later Flush.
        if (m_nCur == m_buffer.size()) {
            Flush();
            if (m_bFailed)
                return;
        }
        const std::size_t n = std::min<std::size_t>(count, m_buffer.size() - m_nCur);
        std::memcpy(m_buffer.data() + m_nCur, in, n);
        m_nCur += n;
        in += n;
        count -= static_cast<UINT>(n);
    }
}

void CArchive::Flush() {
    if (!m_pFile)
        return;
    if (IsStoring()) {
        if (m_nCur > 0 && !m_bFailed && !m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_nCur)))
            m_bFailed = TRUE;
        m_nCur = 0;
    } else {
        // Give the bytes read ahead back to the file.
        if (m_nMax > m_nCur)
            m_pFile->Seek(-static_cast<LONGLONG>(m_nMax - m_nCur), CFile::current);
        // With 4096 bytes held and 100 used, the seek goes back 3996; emptying the buffer makes
        // the next Read start from there.
        m_nCur = m_nMax = 0;
    }
}

BOOL CArchive::Close() {
    // Must precede the detaching, since Flush does nothing without a file.
    Flush();
    m_pFile = nullptr;
    return !m_bFailed;
}

void CArchive::Abort() { m_pFile = nullptr; }

CArchive& CArchive::operator<<(BYTE v) {
    Write(&v, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD v) {
    BYTE b[2];
    putLittleEndian(b, v);
    Write(b, sizeof b);
    return *this;
}

CArchive& CArchive::operator<<(DWORD v) {
    BYTE b[4];
    putLittleEndian(b, v);
    Write(b, sizeof b);
    return *this;
}

CArchive& CArchive::operator<<(ULONGLONG v) {
    BYTE b[8];
    putLittleEndian(b, v);
    Write(b, sizeof b);
    return *this;
}

CArchive& CArchive::operator<<(float v) { return *this << std::bit_cast<DWORD>(v); }
CArchive& CArchive::operator<<(double v) { return *this << std::bit_cast<ULONGLONG>(v); }

CArchive& CArchive::operator<<(const CString& v) {
    // 0xFF and 0xFFFF are escape marks, so a length equal to one takes the next wider form: 254 is
    // FE, 255 is FF FF 00, 300 is FF 2C 01, and 65535 is FF FF FF FF FF 00 00.
    const auto length = static_cast<DWORD>(v.GetLength());
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFF) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    Write(static_cast<LPCSTR>(v), length);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v) {
    ReadExact(&v, 1);
    return *this;
}

CArchive& CArchive::operator>>(char& v) {
    BYTE b = 0;
    *this >> b;
    v = static_cast<char>(b);
    return *this;
}

CArchive& CArchive::operator>>(WORD& v) {
    BYTE b[2];
    ReadExact(b, sizeof b);
    v = getLittleEndian<WORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(SHORT& v) {
    WORD w = 0;
    *this >> w;
    v = static_cast<SHORT>(w);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& v) {
    BYTE b[4];
    ReadExact(b, sizeof b);
    v = getLittleEndian<DWORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(LONG& v) {
    DWORD d = 0;
    *this >> d;
    v = static_cast<LONG>(d);
    return *this;
}

CArchive& CArchive::operator>>(ULONGLONG& v) {
    BYTE b[8];
    ReadExact(b, sizeof b);
    v = getLittleEndian<ULONGLONG>(b);
    return *this;
}

CArchive& CArchive::operator>>(LONGLONG& v) {
    ULONGLONG q = 0;
    *this >> q;
    v = static_cast<LONGLONG>(q);
    return *this;
}

CArchive& CArchive::operator>>(float& v) {
    DWORD d = 0;
    *this >> d;
    v = std::bit_cast<float>(d);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    ULONGLONG q = 0;
    *this >> q;
    v = std::bit_cast<double>(q);
    return *this;
}

CArchive& CArchive::operator>>(CString& v) {
    v.Empty();
    BYTE b = 0;
    *this >> b;
    DWORD length = b;
    if (b == 0xFF) {
        WORD w = 0;
        *this >> w;
        length = w;
        if (w == 0xFFFF)
            *this >> length;
    }
    if (m_bFailed)
        return *this;
    std::string text;
    std::vector<char> slice;
    while (length > 0) {
        // A prefix claiming 4 GB before ten bytes of data costs one 65536-byte slice, then fails;
        // v stays empty because text is assigned only when complete.
        const UINT n = std::min<DWORD>(length, kStringSlice);
        slice.resize(n);
        if (Read(slice.data(), n) != n) {
            m_bFailed = TRUE;
            return *this;
        }
        text.append(slice.data(), n);
        length -= n;
    }
    v = CString(std::move(text));
    return *this;
}
