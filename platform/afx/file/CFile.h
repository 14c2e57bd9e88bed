#pragma once
// CFile: a binary file over the POSIX file functions. Paths may use "\" as
// well as "/" as the separator. A file opened with modeCreate (and without
// modeNoTruncate) for writing is written to a temporary file beside it and
// renamed into place when it is closed, so a crash never leaves half a file;
// Abort discards it. A symbolic link is written through to its file, and a
// temporary file a killed writer left is removed by the next one (see
// lyra::FileReplacement). Only regular files open: a device, folder or pipe
// is refused without waiting. Share modes are accepted and not enforced. Failures are
// values: Open, Write, Flush, Close and SetLength answer FALSE, Read answers
// the bytes it got, Seek answers -1.

#include <memory>

#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

namespace lyra {
class FileReplacement;
}

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Closes the file (committing a replaced file) when still open.
    ~CFile() override;

    virtual BOOL Open(LPCSTR fileName, UINT openFlags);
    virtual UINT Read(void* buffer, UINT count);
    virtual BOOL Write(const void* buffer, UINT count);
    // Answers the new position, or -1 (the position unchanged).
    virtual LONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return static_cast<ULONGLONG>(Seek(0, end)); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG length);
    virtual BOOL Flush();
    virtual BOOL Close();
    // Closes without committing: a file being replaced keeps its old content.
    virtual void Abort();

    BOOL IsOpen() const { return m_fd >= 0; }
    // The path as given to Open.
    const CString& GetFilePath() const { return m_strFileName; }

    // A path with every "\" turned into "/".
    static CString NativePath(LPCSTR path);

private:
    int m_fd = -1;
    CString m_strFileName;
    std::unique_ptr<lyra::FileReplacement> m_replacement; // while a replacement is being written
};
