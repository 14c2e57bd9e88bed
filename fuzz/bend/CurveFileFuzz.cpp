// Feeds arbitrary bytes to the curve file reader. The first two bytes pick
// the host resolution, the rest is the file. Besides the sanitizers' checks,
// the records must come out in time order with a kind the reader makes.
#include <cstdint>
#include <cstdlib>

#include "bend/curve/CSmfReader.h"
#include "core/host/SeqRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const DWORD resolution = static_cast<DWORD>((data[0] << 8) | data[1]);
    slurline::CPosList1 list;
    slurline::CSmfReader reader(resolution);
    reader.ReadData(data + 2, size - 2, &list);

    LONG previous = 0;
    POSITION p = list.GetHeadPosition();
    slurline::CPos1* r = nullptr;
    while (list.GetNext(&p, &r)) {
        if (r->m_loadedTime < previous)
            std::abort();
        if (r->m_kind != SEQEV_NOTE && r->m_kind != SEQEV_CONTROL && r->m_kind != SEQEV_PITCHBEND)
            std::abort();
        previous = r->m_loadedTime;
    }
    return 0;
}
