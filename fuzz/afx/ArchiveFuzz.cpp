// Feeds arbitrary bytes to a loading archive the way the settings file is
// read: strings with their length prefixes, counts and small integers, until
// the archive fails. A lying length must fail cleanly and never cost more
// memory than the data holds.
#include <cstdint>
#include <cstdlib>

#include "platform/afx/file/CArchive.h"
#include "platform/afx/file/CMemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    for (int record = 0; record < 64 && !ar.IsFailed(); ++record) {
        CString name;
        DWORD count = 0;
        ar >> name >> count;
        if (static_cast<std::size_t>(name.GetLength()) > size)
            std::abort();
        for (DWORD i = 0; i < count && !ar.IsFailed(); ++i) {
            BYTE flags = 0;
            WORD key = 0, cmd = 0;
            CString text;
            ar >> flags >> key >> cmd >> text;
            if (static_cast<std::size_t>(text.GetLength()) > size)
                std::abort();
        }
    }
    ar.Abort();
    return 0;
}
