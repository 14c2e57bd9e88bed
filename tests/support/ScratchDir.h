#pragma once
// A directory of the test's own, removed with everything in it when the
// object goes. ctest runs tests in parallel processes, and several checkouts
// may run their suites at once, so every test that writes files takes one of
// these rather than a fixed name under the temporary folder.

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace lyra::test {

class ScratchDir {
public:
    // Made under $TMPDIR (else /tmp) as PREFIX-XXXXXX. A directory that cannot
    // be made throws, which fails the test that asked for it.
    explicit ScratchDir(const std::string& prefix = "lyra-test") {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
#if defined(_WIN32)
        // No mkdtemp there: a new random name until one is created, which
        // create_directory answers only for a directory that did not exist.
        std::random_device seed;
        for (int attempt = 0;; ++attempt) {
            const std::string candidate = name.substr(0, name.size() - 6) + std::to_string(seed() % 1000000);
            if (std::filesystem::create_directory(candidate)) {
                name = candidate;
                break;
            }
            if (attempt == 100)
                throw std::runtime_error("cannot make a scratch directory " + name);
        }
#else
        if (!mkdtemp(name.data()))
            throw std::runtime_error("cannot make a scratch directory " + name);
#endif
        path_ = name;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // NAME inside the directory, as the text a C API takes.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace lyra::test
