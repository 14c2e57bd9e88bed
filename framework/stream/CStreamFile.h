#pragma once
// A CFile over a COM stream, so the document's archive can read and write an
// element of a compound file. The stream is borrowed: the file holds a
// reference while attached and never closes the stream itself.

#include "platform/afx/file/CFile.h"
#include "platform/com/storage/StorageInterfaces.h"

class CStreamFile : public CFile {
public:
    explicit CStreamFile(IStream* stream);
    ~CStreamFile() override;

    BOOL Open(LPCSTR, UINT) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    BOOL SetLength(ULONGLONG length) override;
    BOOL Flush() override { return TRUE; }
    // Detaches from the stream.
    BOOL Close() override;
    void Abort() override { Close(); }

private:
    IStream* m_pStream;
};
