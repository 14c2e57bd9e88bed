/*
 * Keeps a file's content in a byte vector, with a length and a position beside it. Write and
 * SetLength go through Grow, which makes the vector big enough in whole steps; Read stops at the
 * length, not at the vector's end. Bytes past the length are kept at zero, which is what makes
 * gaps read as zeros.
 */
#include "platform/afx/file/CMemFile.h"

#include <cstring>
#include <new>

namespace {
// Larger memory files are refused rather than risked.
constexpr ULONGLONG kMaxMemFile = 0x7FFFFFFF;
} // namespace

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes ? growBytes : 1024) {}

CMemFile::~CMemFile() = default;

BOOL CMemFile::Grow(ULONGLONG size) {
    if (size <= m_buffer.size())
        return TRUE;
    if (size > kMaxMemFile)
        return FALSE;
    // Rounds up to whole steps: with 1024, a size of 1025 gives (1025 + 1023) / 1024 = 2 steps, or
    // 2048 bytes.
    const ULONGLONG steps = (size + m_nGrowBytes - 1) / m_nGrowBytes;
    try {
        m_buffer.resize(static_cast<std::size_t>(steps * m_nGrowBytes), 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (!buffer || m_nPosition >= m_nFileSize)
        return 0;
    const ULONGLONG left = m_nFileSize - m_nPosition;
    const auto n = static_cast<UINT>(count < left ? count : left);
    std::memcpy(buffer, m_buffer.data() + m_nPosition, n);
    m_nPosition += n;
    return n;
}

BOOL CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return TRUE;
    if (!buffer)
        return FALSE;
    const ULONGLONG end = m_nPosition + count;
    if (!Grow(end))
        return FALSE;
    std::memcpy(m_buffer.data() + m_nPosition, buffer, count);
    m_nPosition = end;
    // Overwriting bytes inside the file leaves its length alone.
    if (end > m_nFileSize)
        m_nFileSize = end;
    return TRUE;
}

LONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    const LONGLONG base =
        from == begin ? 0 : (from == current ? static_cast<LONGLONG>(m_nPosition) : static_cast<LONGLONG>(m_nFileSize));
    const LONGLONG at = base + offset;
    if (at < 0 || static_cast<ULONGLONG>(at) > kMaxMemFile)
        return -1;
    // Moves the position without allocating; a later Write grows the buffer.
    m_nPosition = static_cast<ULONGLONG>(at);
    return at;
}

BOOL CMemFile::SetLength(ULONGLONG length) {
    if (!Grow(length))
        return FALSE;
    // Clears the cut bytes, because the vector does not shrink and a later extension would bring
    // them back.
    if (length < m_nFileSize)
        std::memset(m_buffer.data() + length, 0, static_cast<std::size_t>(m_nFileSize - length));
    m_nFileSize = length;
    if (m_nPosition > length)
        m_nPosition = length;
    return TRUE;
}

BOOL CMemFile::Close() {
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_nFileSize = m_nPosition = 0;
    return TRUE;
}
