// The local application-data folder the settings file lives under.

#include <gtest/gtest.h>

#include "AccelTestSupport.h"
#include "platform/win32/shell/ShellFolders.h"

using accel_test::ScratchDataHome;

namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // The old value is copied because setenv may invalidate the pointer getenv returned. A null
    // value removes the variable, while an empty string sets it to nothing. The name is kept as a
    // pointer and must outlive the object.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old, hadOld_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // hadOld_ tells a variable that was unset from one that was empty, so that both come back as
    // they were.
    ~EnvOverride() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// The buffer starts with "unchanged", so an empty result after a failure shows that the call
// itself cleared the buffer.
std::string folder(int csidl, HRESULT* result) {
    char path[MAX_PATH] = "unchanged";
    *result = SHGetFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

} // namespace

TEST(SHGetFolderPath, LocalAppDataIsTheXdgDataHomeElseLocalShareUnderHome) {
    ScratchDataHome scratch;
    const std::string home = (scratch.dir() / "home").string();
    const std::string data = (scratch.dir() / "xdg").string();
    // HOME moves into the scratch folder because the loop below deletes and creates .local/share
    // under it, which must not touch the user's own data.
    EnvOverride homeVar("HOME", home.c_str());
    struct Case {
        const char* what;
        const char* xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", data.c_str(), data},
        {"unset", nullptr, home + "/.local/share"},
        {"relative, ignored", "relative/data", home + "/.local/share"},
        {"empty, ignored", "", home + "/.local/share"},
    };
    for (const Case& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        HRESULT hr = S_OK;
        // Without CSIDL_FLAG_CREATE a missing folder is a failure.
        std::filesystem::remove_all(c.expected);
        // The comma makes the call run before hr is compared. The folder was removed just before
        // because three cases share the same fall-back, and the case before would have left it in
        // place.
        EXPECT_EQ((folder(CSIDL_LOCAL_APPDATA, &hr), hr), E_FAIL) << c.what;
        EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, &hr), c.expected) << c.what;
        EXPECT_EQ(hr, S_OK) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.what;
        // Now that the folder exists, the call succeeds without the create flag too.
        EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA, &hr), c.expected) << c.what;
    }
}

TEST(SHGetFolderPath, OtherFoldersAndUnusablePathsFail) {
    ScratchDataHome scratch;
    HRESULT hr = S_OK;
    folder(0x0005 /* My Documents */, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, nullptr), E_INVALIDARG);

    std::ofstream(scratch.dir() / "file") << "x";
    // The data folder would lie below a regular file, so not even the create flag can make it.
    EnvOverride xdg("XDG_DATA_HOME", (scratch.dir() / "file" / "data").c_str());
    EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, &hr), "");
    EXPECT_EQ(hr, E_FAIL);
}

TEST(CreateDirectory, ReportsExistingAndMissingParentsByTheirErrors) {
    ScratchDataHome scratch;
    const std::string parent = scratch.dir().string();
    EXPECT_TRUE(CreateDirectory((parent + "\\made").c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.dir() / "made"));
    // A closing backslash still names the folder made above, hence the error for an existing one.
    EXPECT_FALSE(CreateDirectory((parent + "\\made\\").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // CreateDirectory makes one level at a time, so a missing parent is an error and is not
    // created along the way.
    EXPECT_FALSE(CreateDirectory((parent + "\\missing\\child").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}
