// lyra-chmstamp FILE
//
// Makes a compiled help file independent of when it was compiled: the
// compiler stamps the file header and the system file's time entry with the
// time of the run; this sets both to zero, so the same sources always give
// the same bytes. Exit status: 0 done, 1 bad arguments, 2 the file cannot be
// read or written, 3 it is not a compiled help file of the expected shape.

#include <chm_lib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kBadArguments = 1;
constexpr int kFileError = 2;
constexpr int kBadShape = 3;

// File header: signature, then the time stamp at 0x10; the offset of the
// uncompressed section's data at 0x58 (version 3 headers).
constexpr std::size_t kHeaderStamp = 0x10;
constexpr std::size_t kContentOffset = 0x58;
constexpr std::size_t kHeaderMinSize = 0x60;
// System-file entry holding the compile time.
constexpr std::uint16_t kSystemTimeStamp = 10;

std::uint64_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void Zero(std::string& bytes, std::size_t at, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = 0;
}

// Where the system file lies in the file (it is stored uncompressed), or
// false when it is not.
bool SystemFileExtent(const char* path, std::uint64_t* start, std::uint64_t* length) {
    chmFile* file = chm_open(path);
    if (!file)
        return false;
    chmUnitInfo unit{};
    const bool found = chm_resolve_object(file, "/#SYSTEM", &unit) == CHM_RESOLVE_SUCCESS && unit.space == 0;
    chm_close(file);
    *start = unit.start;
    *length = unit.length;
    return found;
}

constexpr const char* kUsage = "usage: lyra-chmstamp FILE\n"
                               "  clears the compile time from the compiled help file FILE\n";

} // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (a == "-h" || a == "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if ((!optionsEnded && a.size() > 1 && a[0] == '-') || path) {
            if (a[0] == '-' && !optionsEnded)
                std::fprintf(stderr, "lyra-chmstamp: unknown option %s\n", a.c_str());
            std::fputs(kUsage, stderr);
            return kBadArguments;
        } else {
            path = argv[i];
        }
    }
    if (!path) {
        std::fputs(kUsage, stderr);
        return kBadArguments;
    }
    // A folder, a pipe or a device is said so at once, not read (a folder's
    // read error ended the program, a pipe kept it waiting).
    struct stat st {};
    if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "lyra-chmstamp: %s: %s\n", path,
                     S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file");
        return kFileError;
    }
    std::string bytes;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "lyra-chmstamp: %s: cannot read\n", path);
            return kFileError;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        std::fprintf(stderr, "lyra-chmstamp: %s: cannot read\n", path);
        return kFileError;
    }
    std::uint64_t systemStart = 0;
    std::uint64_t systemLength = 0;
    if (bytes.size() < kHeaderMinSize || bytes.compare(0, 4, "ITSF") != 0 || Little(bytes, 4, 4) != 3 ||
        !SystemFileExtent(path, &systemStart, &systemLength)) {
        std::fprintf(stderr, "lyra-chmstamp: %s: not a compiled help file with a stored system file\n", path);
        return kBadShape;
    }
    const std::uint64_t content = Little(bytes, kContentOffset, 8);
    if (content > bytes.size() || systemStart > bytes.size() - content ||
        systemLength > bytes.size() - content - systemStart) {
        std::fprintf(stderr, "lyra-chmstamp: %s: the system file lies outside the file\n", path);
        return kBadShape;
    }
    Zero(bytes, kHeaderStamp, 4);
    // System file: a 4-byte version, then entries of code, length, data.
    const std::size_t begin = static_cast<std::size_t>(content + systemStart);
    const std::size_t end = begin + static_cast<std::size_t>(systemLength);
    for (std::size_t at = begin + 4; at + 4 <= end;) {
        const auto code = static_cast<std::uint16_t>(Little(bytes, at, 2));
        const auto size = static_cast<std::size_t>(Little(bytes, at + 2, 2));
        at += 4;
        if (size > end - at)
            break;
        if (code == kSystemTimeStamp)
            Zero(bytes, at, size);
        at += size;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "lyra-chmstamp: %s: cannot write\n", path);
        return kFileError;
    }
    return 0;
}
