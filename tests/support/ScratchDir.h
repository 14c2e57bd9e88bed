#pragma once
// A directory of the test's own, removed with everything in it when the
// fixture goes. ctest runs tests in parallel processes, so fixed names under
// the temporary folder would collide.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace lyra::test {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "lyra-test") {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(name.data()))
            path_ = name;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when the directory could not be made.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace lyra::test
