// Feeds arbitrary bytes to the MIDI importer. Whatever it accepts must
// export and import again to the same content.

#include <cstdlib>

#include "host/midi/MidiExport.h"
#include "host/midi/MidiImport.h"
#include "host/song/SongSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lyra::host;
    MidiImportResult r = importMidi(std::span<const BYTE>(data, size));
    if (!r.song) {
        if (r.error.empty() || r.errorOffset > size)
            std::abort(); // every refusal says why and where
        return 0;
    }
    const std::vector<BYTE> once = exportMidi(*r.song);
    MidiImportResult again = importMidi(once);
    if (!again.song)
        std::abort();
    if (exportMidi(*again.song) != once)
        std::abort();
    return 0;
}
