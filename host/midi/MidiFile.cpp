#include "host/midi/MidiFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/midi/MidiExport.h"
#include "host/midi/MidiImport.h"

namespace lyra::host {

namespace {

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string stem(const std::string& path) {
    std::string b = baseName(path);
    const std::size_t dot = b.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? b : b.substr(0, dot);
}

bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool loadMidiFile(SeqHost& host, const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return fail(error, path + ": " + std::strerror(errno));
    std::vector<BYTE> bytes;
    BYTE buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (bytes.size() + n > kMaxMidiFileBytes) {
            std::fclose(f);
            return fail(error, path + ": larger than " + std::to_string(kMaxMidiFileBytes >> 20) + " MB");
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    const bool readError = std::ferror(f);
    std::fclose(f);
    if (readError)
        return fail(error, path + ": read error");
    MidiImportResult r = importMidi(bytes, host.songBuilder(480)->nextHandle());
    if (!r.song)
        return fail(error, path + ": byte " + std::to_string(r.errorOffset) + ": " + r.error);
    if (r.song->title().empty() || r.song->title() == u"Untitled")
        r.song->setTitle(utf8ToUtf16(stem(path)));
    host.replaceSong(std::move(r.song));
    return true;
}

bool saveMidiFile(const Song& song, const std::string& path, std::string* error) {
    const std::vector<BYTE> bytes = exportMidi(song);
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return fail(error, temp + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::remove(temp.c_str());
        return fail(error, path + ": write error");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        return fail(error, path + ": " + why);
    }
    return true;
}

} // namespace lyra::host
