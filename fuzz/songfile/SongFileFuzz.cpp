// Feeds arbitrary bytes to the song file reader. Whatever it accepts must
// survive a round trip: written out again, it must read back as the same
// song and the same documents.

#include <cstdlib>
#include <span>

#include "host/songfile/SongFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lyra::host::SongFileContents contents;
    std::string error;
    if (!lyra::host::readSongFileBytes(std::span(data, size), &contents, &error))
        return 0;
    std::vector<BYTE> written;
    if (!lyra::host::writeSongFileBytes(contents, &written, &error))
        std::abort();
    lyra::host::SongFileContents again;
    if (!lyra::host::readSongFileBytes(written, &again, &error) || !(again == contents))
        std::abort();
    return 0;
}
