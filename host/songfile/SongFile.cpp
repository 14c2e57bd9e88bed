/*
 * Opens and saves songs in two formats, a LYRA compound file holding MIDI data plus plug-in
 * documents, and a plain Standard MIDI File. Opening goes by the file's content, while saveSongAs
 * goes by the path's extension. Saving builds the complete bytes in memory before writeWholeFile
 * touches the disk, and opening replaces the host's song only after the data has been parsed.
 * Failures come back as false with a text that names the path.
 */
#include "host/songfile/SongFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/midi/MidiExport.h"
#include "host/midi/MidiFile.h"
#include "host/midi/MidiImport.h"
#include "platform/afx/file/CFile.h"

namespace lyra::host {

namespace {

// Returns false so that callers can report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// Owns the descriptor and closes it on every way out of the reader. Copying is disabled because
// two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool endsWithLyra(const std::string& path) {
    constexpr std::string_view kExtension = ".lyra";
    if (path.size() < kExtension.size())
        return false;
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        const char c = path[path.size() - kExtension.size() + i];
        // Only ASCII capitals are folded, independent of the locale, so "Song.LYRA" matches too.
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kExtension[i])
            return false;
    }
    return true;
}

// Replaces path as a whole: written beside it and renamed into place.
bool writeWholeFile(const std::string& path, std::span<const BYTE> bytes, std::string* error) {
    // A folder, a device or a pipe is never replaced by a file.
    struct stat st {};
    // A stat that fails is let through, as the path of a new file does not exist yet.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(error, path + (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : ": not a regular file"));
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return fail(error, path + ": cannot write: " + std::strerror(errno));
    for (std::size_t at = 0; at < bytes.size();) {
        // Write takes a UINT count, so the data goes out in pieces of at most 16 MiB; 40 MiB is
        // written as 16, 16 and 8.
        const UINT n = static_cast<UINT>(std::min<std::size_t>(bytes.size() - at, 1u << 24));
        if (!file.Write(bytes.data() + at, n)) {
            // Saved before Abort, whose own calls may overwrite errno.
            const int why = errno;
            file.Abort();
            return fail(error, path + ": cannot write: " + std::strerror(why));
        }
        at += n;
    }
    // Success is reported only after Close, since an error can still surface there.
    if (!file.Close())
        return fail(error, path + ": cannot write: " + std::strerror(errno));
    return true;
}

// Takes the documents by value so they can be moved into the contents. If packing them fails, the
// file at path has not been touched.
bool saveLyra(const Song& song, std::vector<DocumentState> documents, const std::string& path, std::string* error) {
    SongFileContents contents{exportMidi(song), std::move(documents)};
    std::vector<BYTE> bytes;
    std::string why;
    if (!writeSongFileBytes(contents, &bytes, &why))
        return fail(error, path + ": " + why);
    return writeWholeFile(path, bytes, error);
}

} // namespace

SongFormat songFormatForPath(const std::string& path) {
    return endsWithLyra(path) ? SongFormat::Lyra : SongFormat::Midi;
}

// Reads at most the size seen when the file was opened; *bytes is assigned only on success.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<BYTE>* bytes, std::string* error) {
    // Non-blocking, so that opening a pipe with no writer returns at once.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return fail(error, path + ": " + std::strerror(errno));
    struct stat st {};
    // Asks the open descriptor rather than the path, so the checks apply to the very file that is
    // read, even if the path is renamed meanwhile.
    if (::fstat(fd.get(), &st) != 0)
        return fail(error, path + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return fail(error, path + ": is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        return fail(error, path + ": not a regular file");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(error, path + ": larger than " + std::to_string(maxBytes >> 20) + " MB");
    std::vector<BYTE> data(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
        // read may return fewer bytes than asked for, hence the loop; an interrupted call is
        // repeated.
        const ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(error, path + ": " + std::strerror(errno));
        if (n == 0)
            break; // the file shrank while being read: take what is there
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    *bytes = std::move(data);
    return true;
}

bool openSongFile(SeqHost& host, const std::string& path, OpenedSong* opened, std::string* error) {
    std::vector<BYTE> bytes;
    // The format is not known until the bytes are in, so the larger of the two limits applies
    // here.
    if (!readRegularFile(path, std::max(kMaxSongFileBytes, kMaxMidiFileBytes), &bytes, error))
        return false;
    if (!looksLikeCompoundFile(bytes)) {
        if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0)
            return fail(error, path + ": not a song file (neither a LYRA song nor a Standard MIDI File)");
        MidiLoadNotes notes;
        // This call is given the path, not the bytes read above, and fills in error itself.
        if (!loadMidiFile(host, path, error, &notes))
            return false;
        if (opened)
            *opened = OpenedSong{SongFormat::Midi, {}, notes.unmatchedNoteOffs};
        return true;
    }
    SongFileContents contents;
    std::string why;
    if (!readSongFileBytes(bytes, &contents, &why))
        return fail(error, path + ": " + why);
    MidiImportResult r = importMidi(contents.midi, host.songBuilder(Song::kDefaultTimebase)->nextHandle());
    if (!r.song)
        return fail(error,
                    path + ": damaged song file: its song, byte " + std::to_string(r.errorOffset) + ": " + r.error);
    // Comes after every step that can fail, so a damaged LYRA file does not replace the song in
    // the host.
    host.replaceSong(std::move(r.song));
    if (opened)
        *opened = OpenedSong{SongFormat::Lyra, std::move(contents.documents)};
    return true;
}

bool saveSongFile(const Song& song, std::span<const DocumentToStore> documents, const std::string& path,
                  std::string* error) {
    // All states are collected before anything is written, in the order of documents. One document
    // that cannot be saved ends the whole save, and an existing file stays as it was.
    std::vector<DocumentState> states(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const HRESULT hr = saveDocumentState(documents[i], &states[i]);
        if (FAILED(hr)) {
            // The code takes 10 characters and a terminator, for example 0x80004005.
            char code[16];
            std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
            return fail(error, path + ": the palette document " + guidToString(documents[i].clsid) +
                                   " cannot be stored (" + code + "); the file was not written");
        }
    }
    return saveLyra(song, std::move(states), path, error);
}

// For states taken earlier: no live document is asked, and the span is copied because saveLyra
// consumes its vector.
bool saveSongFile(const Song& song, std::span<const DocumentState> documents, const std::string& path,
                  std::string* error) {
    return saveLyra(song, std::vector<DocumentState>(documents.begin(), documents.end()), path, error);
}

bool saveSongAs(const Song& song, std::span<const DocumentState> documents, const std::string& path,
                std::string* error) {
    if (songFormatForPath(path) == SongFormat::Lyra)
        return saveSongFile(song, documents, path, error);
    // A MIDI file holds only the exported song, so documents is not used on this path.
    return writeWholeFile(path, exportMidi(song), error);
}

} // namespace lyra::host
