#pragma once
// CArchive: reads or writes values in the class library's binary format
// through a buffer onto a CFile. Integers are little-endian. A string is a
// length prefix and that many bytes of its UTF-8 text, no terminator; the
// prefix is one byte when the length is below 255, else the byte 0xFF and a
// 16-bit length when that is below 0xFFFF, else 0xFF, the 16-bit 0xFFFF and
// a 32-bit length.
//
// Failures are sticky: a read past the end of the data or a failed write
// marks the archive failed; from then on reads give zeros (and empty
// strings) and writes do nothing. A loader that reads a count checks
// IsFailed() in its loop, and every user checks it (or Close's answer) at
// the end.

#include <vector>

#include "platform/afx/CString.h"
#include "platform/afx/file/CFile.h"

class CDocument;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    // Flushes a storing archive unless it was closed, aborted, or made with
    // bNoFlushOnDelete.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    BOOL IsFailed() const { return m_bFailed; }
    CFile* GetFile() const { return m_pFile; }

    // Answers the bytes read; fewer than count only at the end of the data
    // (which does not by itself mark the archive failed).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Writes the buffered bytes to the file (storing) or gives unread ones
    // back to it by seeking (loading).
    void Flush();
    // Flushes and detaches from the file; answers !IsFailed().
    BOOL Close();
    // Detaches without writing what is buffered.
    void Abort();

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(char v) { return *this << static_cast<BYTE>(v); }
    CArchive& operator<<(WORD v);
    CArchive& operator<<(SHORT v) { return *this << static_cast<WORD>(v); }
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(LONG v) { return *this << static_cast<DWORD>(v); }
    CArchive& operator<<(ULONGLONG v);
    CArchive& operator<<(LONGLONG v) { return *this << static_cast<ULONGLONG>(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& v);
    CArchive& operator<<(LPCSTR v) { return *this << CString(v); }

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(SHORT& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(ULONGLONG& v);
    CArchive& operator>>(LONGLONG& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& v);

    // The document being serialised, for objects that need it.
    CDocument* m_pDocument = nullptr;

private:
    // Reads exactly count bytes or marks the archive failed and zeroes them.
    void ReadExact(void* buffer, UINT count);
    void FillBuffer();

    CFile* m_pFile;
    const BOOL m_bLoading;
    const BOOL m_bFlushOnDelete;
    BOOL m_bFailed = FALSE;
    std::vector<BYTE> m_buffer;
    std::size_t m_nCur = 0; // next byte in the buffer
    std::size_t m_nMax = 0; // loading: bytes held in the buffer
};
