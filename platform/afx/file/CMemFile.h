#pragma once
// CMemFile: a file in memory. Its buffer grows in steps of the grow size
// given to the constructor (1024 bytes unless told otherwise). Seeking past
// the end is allowed; a write there fills the gap with zeros.

#include <vector>

#include "platform/afx/file/CFile.h"

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    ~CMemFile() override;

    // Memory files are always open; Open is not for them.
    BOOL Open(LPCSTR, UINT) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    BOOL SetLength(ULONGLONG length) override;
    BOOL Flush() override { return TRUE; }
    BOOL Close() override;
    void Abort() override { Close(); }

    // The bytes allocated: the file's length rounded up to the grow size.
    SIZE_T GetBufferSize() const { return m_buffer.size(); }
    const BYTE* GetData() const { return m_buffer.data(); }

private:
    BOOL Grow(ULONGLONG size);

    UINT m_nGrowBytes;
    std::vector<BYTE> m_buffer;
    ULONGLONG m_nFileSize = 0;
    ULONGLONG m_nPosition = 0;
};
