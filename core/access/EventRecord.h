#pragma once
// Ownership rules of the records read from the host: whoever holds a record
// frees what it owns when it drops it.

#include "core/host/SeqRecords.h"

namespace lyra {

// The data block an event record of a data kind owns (task memory), or null.
// SEQEV_SYSTEM keeps its pointer in u40, the other data kinds in u44.
BYTE* eventData(const SEQEVENT& record);
// Frees the data block and clears its pointer; other fields stay.
void freeEventData(SEQEVENT& record);
// Drops a record: frees its data block, sets its kind to SEQEV_DISCARDED and
// releases and clears its object reference. Discarding twice is harmless.
void discardEvent(SEQEVENT& record);

// Free the names the host hands out with track and block records.
void freeTrackName(SEQTRACK& record);
void freeBlockName(SEQBLOCK& record);

} // namespace lyra
