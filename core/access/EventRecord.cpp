/*
 * Frees what host records own and clears each freed pointer, so a second call finds null, which
 * CoTaskMemFree accepts.
 */
#include "core/access/EventRecord.h"

#include "platform/com/TaskMemory.h"

namespace lyra {

BYTE* eventData(const SEQEVENT& record) {
    if ((record.kind & SEQEV_DATAKINDS) == 0)
        return nullptr;
    return record.kind == SEQEV_SYSTEM ? record.u40.systemData : record.u44.data;
}

void freeEventData(SEQEVENT& record) {
    if ((record.kind & SEQEV_DATAKINDS) == 0)
        return;
    if (record.kind == SEQEV_SYSTEM) {
        CoTaskMemFree(record.u40.systemData);
        record.u40.systemData = nullptr;
    } else {
        CoTaskMemFree(record.u44.data);
        record.u44.data = nullptr;
    }
}

void discardEvent(SEQEVENT& record) {
    // Must run before kind is overwritten, because kind tells which field holds the pointer.
    freeEventData(record);
    record.kind = SEQEV_DISCARDED;
    if (IUnknown* object = record.object) {
        // Cleared before Release, so code run by the release cannot find the old pointer here.
        record.object = nullptr;
        object->Release();
    }
}

void freeTrackName(SEQTRACK& record) {
    CoTaskMemFree(record.name);
    record.name = nullptr;
}

void freeBlockName(SEQBLOCK& record) {
    CoTaskMemFree(record.name);
    record.name = nullptr;
}

} // namespace lyra
