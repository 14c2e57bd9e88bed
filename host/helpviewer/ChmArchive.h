#pragma once
// A compiled help file opened for reading: its file names and their bytes,
// and what its system file names as the default topic, contents and index.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct chmFile;

namespace lyra::help {

class ChmArchive {
public:
    // null when the file is missing or not a compiled help file.
    static std::unique_ptr<ChmArchive> Open(const std::string& path);
    // Takes over an opened file.
    explicit ChmArchive(chmFile* file);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // The names of the archive's own files ("/index.html", ...), sorted;
    // the format's internal files ("#..." and "$..." at the top) are left out.
    std::vector<std::string> TopicFiles() const;
    // The bytes of a file by its archive name; nothing when it is missing,
    // unreadable or larger than what a help file holds.
    std::optional<std::string> Read(const std::string& name) const;

    // From the system file: archive names starting with "/", empty when not
    // named (or the system file is unreadable).
    std::string DefaultTopic() const { return m_defaultTopic; }
    std::string ContentsFile() const { return m_contentsFile; }
    std::string IndexFile() const { return m_indexFile; }
    // The help file's title, empty when it has none.
    std::string Title() const { return m_title; }

private:
    void ReadSystemFile();

    chmFile* m_file;
    std::string m_defaultTopic;
    std::string m_contentsFile;
    std::string m_indexFile;
    std::string m_title;
};

// Largest file read out of an archive.
constexpr std::uint64_t kMaxArchiveFileSize = 64ull << 20;

} // namespace lyra::help
