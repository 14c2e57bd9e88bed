/*
 * Wraps a chm_lib handle from opening to closing. Open gives the opened file to a new object, then
 * parses the system file once to fill the fields behind the getters. That parse goes through Read,
 * which resolves a name and retrieves the whole entry, so the handle must be in place first.
 * TopicFiles collects names through an enumeration callback.
 */
#include "host/helpviewer/ChmArchive.h"

#include <chm_lib.h>

#include <algorithm>

namespace lyra::help {

namespace {

// System-file entry codes.
constexpr std::uint16_t kSystemContents = 0;
constexpr std::uint16_t kSystemIndex = 1;
constexpr std::uint16_t kSystemDefaultTopic = 2;
constexpr std::uint16_t kSystemTitle = 3;

// Little-endian: bytes 02 01 give 0x0102. The unsigned casts stop bytes from 0x80 up from
// sign-extending; the caller guarantees that at + 1 is in range.
std::uint16_t Word(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// A name from the system file: up to its terminator, as an archive name.
std::string ArchiveName(const std::string& data) {
    // Without a terminator find gives npos, and the whole data becomes the name.
    std::string name = data.substr(0, data.find('\0'));
    if (name.empty())
        return name;
    return name[0] == '/' ? name : "/" + name;
}

// The context is the vector TopicFiles passes in; continuing after each entry keeps the
// enumeration going.
int CollectTopic(chmFile*, chmUnitInfo* unit, void* context) {
    auto* names = static_cast<std::vector<std::string>*>(context);
    const std::string name = unit->path;
    if (name.size() > 1 && name[0] == '/' && name[1] != '#' && name[1] != '$' && name.back() != '/')
        names->push_back(name);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmArchive::ChmArchive(chmFile* file) : m_file(file) {}

ChmArchive::~ChmArchive() { chm_close(m_file); }

std::unique_ptr<ChmArchive> ChmArchive::Open(const std::string& path) {
    chmFile* file = chm_open(path.c_str());
    if (!file)
        return nullptr;
    auto archive = std::make_unique<ChmArchive>(file);
    archive->ReadSystemFile();
    return archive;
}

std::vector<std::string> ChmArchive::TopicFiles() const {
    std::vector<std::string> names;
    chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectTopic, &names);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> ChmArchive::Read(const std::string& name) const {
    chmUnitInfo unit{};
    if (name.empty() || name.size() > CHM_MAX_PATHLEN ||
        chm_resolve_object(m_file, name.c_str(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Checked before the buffer is allocated, since the length comes from the archive itself.
    if (unit.length > kMaxArchiveFileSize)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    if (bytes.empty())
        return bytes;
    const LONGINT64 got =
        chm_retrieve_object(m_file, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, unit.length);
    // A short read counts as a failure, so callers never get a partly filled buffer.
    if (got != static_cast<LONGINT64>(unit.length))
        return std::nullopt;
    return bytes;
}

void ChmArchive::ReadSystemFile() {
    const std::optional<std::string> system = Read("/#SYSTEM");
    if (!system)
        return;
    // A 4-byte version, then entries: code, length (both 16-bit), data.
    std::size_t at = 4;
    while (at + 4 <= system->size()) {
        const std::uint16_t code = Word(*system, at);
        const std::uint16_t length = Word(*system, at + 2);
        at += 4;
        // at was within the size after the 4-byte header, so the subtraction cannot wrap. An entry
        // that claims more than is left ends the parse, keeping what was read before it.
        if (length > system->size() - at)
            break;
        const std::string data = system->substr(at, length);
        at += length;
        if (code == kSystemContents)
            m_contentsFile = ArchiveName(data);
        else if (code == kSystemIndex)
            m_indexFile = ArchiveName(data);
        else if (code == kSystemDefaultTopic)
            m_defaultTopic = ArchiveName(data);
        else if (code == kSystemTitle)
            m_title = data.substr(0, data.find('\0'));
    }
}

} // namespace lyra::help
