#include "bend/curve/CSmfReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/host/SeqRecords.h"
#include "platform/win32/file/FileSearch.h"

namespace slurline {

namespace {

// Standard MIDI File layout: a 14-byte header chunk ("MThd", its length, the
// format, the track count, the division), then the track chunk ("MTrk", its
// length, the events).
constexpr std::size_t kHeaderFormat = 8;
constexpr std::size_t kHeaderTracks = 10;
constexpr std::size_t kHeaderDivision = 12;
constexpr std::size_t kTrackTag = 14;
constexpr std::size_t kTrackLength = 18;
constexpr std::size_t kTrackData = 22;
constexpr std::size_t kSlack = 16;
constexpr DWORD kLongestTime = 0x7FFFFFFF;

WORD readWord(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }
DWORD readDword(const BYTE* p) {
    return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) | (static_cast<DWORD>(p[2]) << 8) | p[3];
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

BOOL CSmfReader::ReadFile(LPCSTR path, CPosList1* destination) {
    m_destination = destination;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(lyra::nativePath(path).c_str(), "rb"));
    struct stat st {};
    if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    m_fileLength = static_cast<std::size_t>(st.st_size);
    try {
        m_buffer.assign(m_fileLength + kSlack, 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    } catch (const std::length_error&) {
        return FALSE;
    }
    if (std::fread(m_buffer.data(), 1, m_fileLength, file.get()) != m_fileLength)
        return FALSE;
    return readAll();
}

BOOL CSmfReader::ReadData(const BYTE* data, std::size_t length, CPosList1* destination) {
    m_destination = destination;
    m_fileLength = length;
    try {
        m_buffer.assign(length + kSlack, 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (length)
        std::memcpy(m_buffer.data(), data, length);
    return readAll();
}

BOOL CSmfReader::readAll() {
    if (!m_destination || !readHeader())
        return FALSE;
    m_position = m_trackStart;
    m_time = 0;
    m_remainder = 0;
    m_status = m_runningStatus = 0;
    while (m_position < m_trackEnd)
        if (!readEvent())
            return FALSE;
    return TRUE;
}

BOOL CSmfReader::readHeader() {
    const BYTE* b = m_buffer.data();
    if (m_fileLength < kTrackData || std::memcmp(b, "MThd", 4) != 0)
        return FALSE;
    // The header's own length (bytes 4-7) is not used: the standard header body
    // is the only one accepted, so the fields sit at fixed places.
    m_format = readWord(b + kHeaderFormat);
    m_trackCount = readWord(b + kHeaderTracks);
    m_division = readWord(b + kHeaderDivision);
    if (m_format != 0 || m_trackCount != 1 || std::memcmp(b + kTrackTag, "MTrk", 4) != 0)
        return FALSE;
    m_trackLength = readDword(b + kTrackLength);
    m_trackStart = kTrackData;
    if (m_division == 0 || m_trackLength > m_fileLength - kTrackData)
        return FALSE;
    m_trackEnd = m_trackStart + m_trackLength;
    return TRUE;
}

bool CSmfReader::readByte(BYTE* byte) {
    if (m_position >= m_trackEnd)
        return false;
    *byte = m_buffer[m_position++];
    return true;
}

bool CSmfReader::peekByte(BYTE* byte) const {
    if (m_position >= m_trackEnd)
        return false;
    *byte = m_buffer[m_position];
    return true;
}

bool CSmfReader::readVariableLength(DWORD* value) {
    // Seven bits a byte, most significant first; a set high bit means another
    // byte follows; at most four bytes.
    DWORD v = 0;
    for (int i = 0; i < 4; ++i) {
        BYTE b = 0;
        if (!readByte(&b))
            return false;
        v = (v << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) {
            *value = v;
            return true;
        }
    }
    return false;
}

bool CSmfReader::skip(DWORD count) {
    if (count > m_trackEnd - m_position)
        return false;
    m_position += count;
    return true;
}

BOOL CSmfReader::readEvent() {
    DWORD delta = 0;
    if (!readVariableLength(&delta))
        return FALSE;
    // Exact conversion: the remainder carries, so every time is
    // floor(R × file time ÷ D) however many events come before it.
    const std::uint64_t x = static_cast<std::uint64_t>(m_resolution) * delta + m_remainder;
    const std::uint64_t time = m_time + x / m_division;
    if (time > kLongestTime)
        return FALSE;
    m_time = static_cast<DWORD>(time);
    m_remainder = static_cast<DWORD>(x % m_division);

    BYTE status = 0;
    if (!peekByte(&status))
        return FALSE;
    if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
        ++m_position;
        DWORD length = 0;
        if (status == 0xFF && !skip(1))
            return FALSE;
        return readVariableLength(&length) && skip(length);
    }
    if (status & 0x80) {
        ++m_position;
        m_status = m_runningStatus = status;
    } else {
        // A data byte: the running status applies and the byte is the event's
        // first data byte.
        if (m_runningStatus == 0)
            return FALSE;
        m_status = m_runningStatus;
    }

    BYTE d1 = 0;
    BYTE d2 = 0;
    switch (m_status & 0xF0) {
    case 0x80: // note off
    case 0xA0: // key pressure
        return skip(2);
    case 0xC0: // program change
    case 0xD0: // channel pressure
        return skip(1);
    case 0x90:
        if (!readByte(&d1) || !readByte(&d2))
            return FALSE;
        return d2 == 0 ? TRUE : append(SEQEV_NOTE, d1, d2);
    case 0xB0:
        if (!readByte(&d1) || !readByte(&d2))
            return FALSE;
        return append(SEQEV_CONTROL, d1, d2);
    case 0xE0:
        if (!readByte(&d1) || !readByte(&d2))
            return FALSE;
        return append(SEQEV_PITCHBEND, d1, d2);
    default: // 0xF1-0xF6, 0xF8-0xFE: system messages a curve cannot hold
        return FALSE;
    }
}

BOOL CSmfReader::append(DWORD kind, BYTE data1, BYTE data2) {
    CPos1* r = nullptr;
    if (!m_destination->AddNew(&r))
        return FALSE;
    r->m_kind = kind;
    r->m_data[0] = data1;
    r->m_data[1] = data2;
    r->SetAllTimes(static_cast<LONG>(m_time));
    return TRUE;
}

} // namespace slurline
