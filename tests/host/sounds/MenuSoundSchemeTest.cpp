// The host's menu sound scheme: the files it writes are WAVE files the
// platform plays, and the user's scheme keys name them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/sounds/MenuSoundScheme.h"
#include "platform/registry/Registry.h"
#include "platform/win32/WinSound.h"
#include "platform/win32/sound/SoundOutput.h"
#include "platform/win32/sound/Wave.h"
#include "support/ScratchDir.h"

namespace {

// Keeps what PlaySound hands the device.
class RecordingOutput : public lyra::SoundOutput {
public:
    // Keeps a reference to the caller's list, which must outlive this output.
    explicit RecordingOutput(std::vector<lyra::Wave>& played) : played_(played) {}
    // Reports success without making a sound, so PlaySound can be tested on a machine with no
    // device.
    bool start(const lyra::Wave& wave, bool) override {
        played_.push_back(wave);
        return true;
    }
    void stop() override {}
    bool playing() const override { return false; }

private:
    std::vector<lyra::Wave>& played_;
};

std::string schemeValue(const char* event) {
    const std::string key = std::string("AppEvents\\Schemes\\Apps\\.Default\\") + event + "\\.Current";
    HKEY hkey = nullptr;
    // The marker text cannot be mistaken for a file path, so a missing key shows clearly in a
    // failed comparison.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
        return "<no key>";
    char value[1024] = {};
    // One byte is held back from the zero-filled buffer, so the text stays terminated even if the
    // value fills the other 1023.
    DWORD size = sizeof value - 1;
    RegQueryValueEx(hkey, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(hkey);
    return value;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class MenuSoundScheme : public testing::Test {
protected:
    void SetUp() override {
        // A registry of the test's own: other suites read the same keys.
        setenv("LYRA_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
        lyra::setSoundOutput(std::make_unique<RecordingOutput>(played_));
    }
    void TearDown() override {
        // The recorder refers to played_, so it is removed before the fixture's members are
        // destroyed.
        lyra::setSoundOutput(nullptr);
        // old_ is only tested for null here. The text comes from oldValue_, because setenv may
        // invalidate a pointer that getenv returned.
        if (old_)
            setenv("LYRA_REGISTRY", oldValue_.c_str(), 1);
        else
            unsetenv("LYRA_REGISTRY");
    }

    lyra::test::ScratchDir dir_{"menu-sounds"};
    // These initializers run when the fixture is constructed, before SetUp changes the variable.
    // old_ must stay declared before oldValue_, which is built from it.
    const char* old_ = std::getenv("LYRA_REGISTRY");
    std::string oldValue_ = old_ ? old_ : "";
    std::vector<lyra::Wave> played_;
};

TEST_F(MenuSoundScheme, WritesPlayableFilesAndNamesThemInTheUsersScheme) {
    const auto folder = dir_ / "Media" / "LYRA";
    ASSERT_TRUE(lyra::InstallMenuSoundScheme(folder));

    struct Case {
        const char* event;
        unsigned milliseconds;
    };
    // At 22050 samples a second, 40 milliseconds are 882 samples and 60 are 1323.
    for (const Case c : {Case{"MenuPopup", 40}, Case{"MenuCommand", 60}}) {
        SCOPED_TRACE(c.event);
        const auto file = folder / (std::string(c.event) + ".wav");
        EXPECT_EQ(schemeValue(c.event), file.string());
        const auto wave = lyra::parseWave(readFile(file));
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->channels, 1u);
        EXPECT_EQ(wave->bitsPerSample, 16u);
        EXPECT_EQ(wave->sampleRate, 22050u);
        EXPECT_EQ(wave->duration(), c.milliseconds);

        // Emptied in each round, so that the single entry expected below belongs to this event.
        played_.clear();
        // Plays the path read from the registry, which ties key and file together. SND_NODEFAULT
        // rules out a default sound in place of a missing file.
        EXPECT_TRUE(PlaySound(schemeValue(c.event).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
        ASSERT_EQ(played_.size(), 1u);
        EXPECT_EQ(played_[0].samples, wave->samples);
    }
    // The two sounds differ, so the user can tell them apart.
    EXPECT_NE(lyra::MenuSoundWave("MenuPopup"), lyra::MenuSoundWave("MenuCommand"));
    EXPECT_TRUE(lyra::MenuSoundWave("Other").empty());
}

TEST_F(MenuSoundScheme, InstallingAgainReplacesTheFilesAndKeys) {
    ASSERT_TRUE(lyra::InstallMenuSoundScheme(dir_ / "first"));
    ASSERT_TRUE(lyra::InstallMenuSoundScheme(dir_ / "second"));
    // Both keys must name the second folder, so an install may not keep values it finds.
    EXPECT_EQ(schemeValue("MenuPopup"), (dir_ / "second" / "MenuPopup.wav").string());
    EXPECT_EQ(schemeValue("MenuCommand"), (dir_ / "second" / "MenuCommand.wav").string());
}

TEST_F(MenuSoundScheme, AFolderThatCannotBeMadeFails) {
    // The temporary stream closes at the end of this statement, leaving a plain file where the
    // next line needs a folder.
    std::ofstream(dir_ / "file") << "x";
    EXPECT_FALSE(lyra::InstallMenuSoundScheme(dir_ / "file" / "below"));
}

} // namespace
