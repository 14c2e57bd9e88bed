/*
 * Moves songs between disk and the host. Loading gathers the whole file in memory, parses it with
 * importMidi and calls replaceSong only once a complete song exists. Saving builds the complete
 * byte image with exportMidi before it begins the replacement of the target file. Both return
 * false on failure and, if the caller gave an error string, fill it with a message that starts
 * with the path.
 */
#include "host/midi/MidiFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "host/midi/MidiExport.h"
#include "host/midi/MidiImport.h"
#include "platform/registry/FileVersion.h"

namespace lyra::host {

namespace {

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the last extension goes: "dir/take.1.mid" gives "take.1". A dot in first place does not
// start an extension, so ".mid" stays whole.
std::string stem(const std::string& path) {
    std::string b = baseName(path);
    const std::size_t dot = b.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? b : b.substr(0, dot);
}

// The result is false in every case, so a caller can report and leave in one return statement.
bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool loadMidiFile(SeqHost& host, const std::string& path, std::string* error, MidiLoadNotes* notes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return fail(error, path + ": " + std::strerror(errno));
    std::vector<BYTE> bytes;
    BYTE buf[65536];
    std::size_t n;
    try {
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            // Tested before the bytes are appended, so the vector never grows past the limit; a
            // file of exactly that size still loads.
            if (bytes.size() + n > kMaxMidiFileBytes) {
                std::fclose(f);
                return fail(error, path + ": larger than " + std::to_string(kMaxMidiFileBytes >> 20) + " MB");
            }
            bytes.insert(bytes.end(), buf, buf + n);
        }
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        return fail(error, path + ": not enough memory to read the file");
    }
    // fread returns 0 both at the end and on an error, so the stream has to be asked, and before
    // fclose ends its life.
    const bool readError = std::ferror(f);
    std::fclose(f);
    if (readError)
        return fail(error, path + ": read error");
    MidiImportResult r = importMidi(bytes, host.songBuilder(480)->nextHandle());
    if (!r.song)
        return fail(error, path + ": byte " + std::to_string(r.errorOffset) + ": " + r.error);
    if (!r.song->named())
        r.song->setTitle(utf8ToUtf16(stem(path)), false); // shown, not written into files
    // Reached only when the import succeeded; after a failed load the caller's notes are
    // unchanged.
    if (notes)
        notes->unmatchedNoteOffs = r.unmatchedNoteOffs;
    host.replaceSong(std::move(r.song));
    return true;
}

bool saveMidiFile(const Song& song, const std::string& path, std::string* error) {
    std::vector<BYTE> bytes;
    try {
        bytes = exportMidi(song);
    } catch (const std::bad_alloc&) {
        return fail(error, path + ": not enough memory to write the song");
    }
    // Replaced whole: a kill leaves the old file or the new one, a link is
    // written through, a device or pipe is refused.
    FileReplacement replacement;
    if (!replacement.begin(path) ||
        !replacement.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ||
        !replacement.commit(true))
        return fail(error, path + ": " + (errno == EINVAL ? std::string("not a regular file") : std::strerror(errno)));
    return true;
}

} // namespace lyra::host
