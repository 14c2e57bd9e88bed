/*
 * Runs the chord profile adapter over a real CWinApp whose registry lives in a scratch file, so
 * values pass through the application's own profile calls. The fixture sets the file path before
 * the registry key, and each test wraps the application, or null, in a new adapter.
 */
#include "chord/profile/AppChordProfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/afx/CWinApp.h"
#include "platform/registry/Registry.h"
#include "support/ScratchDir.h"

namespace strumline {
namespace {

class ApplicationProfile : public ::testing::Test {
protected:
    void SetUp() override {
        lyra::setRegistryFilePath((scratch_ / "chord-profile.reg").string());
        app_.SetRegistryKey("MERIDIAN\\LYRA");
    }
    void TearDown() override { lyra::setRegistryFilePath(""); }

    lyra::test::ScratchDir scratch_{"chord-profile"};
    CWinApp app_{"Strumline"};
};

TEST_F(ApplicationProfile, KeepsTheChordValuesInTheStrumlineSetupSection) {
    AppChordProfile profile(&app_);
    EXPECT_EQ(profile.GetInt("ch3", 2), 2);
    EXPECT_EQ(profile.GetString("UserChord", ""), "");
    profile.WriteInt("ch1", -4);
    profile.WriteInt("ch3", 20);
    profile.WriteString("UserChord", "/home/u/my.CHD");
    // The application's own call returns an unsigned value, as the 20u below shows, so the adapter
    // has to give the sign back.
    EXPECT_EQ(profile.GetInt("ch1", 0), -4) << "negative numbers come back signed";
    EXPECT_EQ(profile.GetInt("ch3", 2), 20);
    EXPECT_EQ(profile.GetString("UserChord", ""), "/home/u/my.CHD");
    EXPECT_EQ(app_.GetProfileInt("Strumline Setup", "ch3", 0), 20u);
    EXPECT_NE(lyra::registryDump().find("Strumline Setup"), std::string::npos);
}

TEST_F(ApplicationProfile, WithoutAnApplicationReadsDefaultsAndWritesNothing) {
    // With no application a write is dropped, so the next read yields the caller's default.
    AppChordProfile profile(nullptr);
    profile.WriteInt("ch1", 7);
    EXPECT_EQ(profile.GetInt("ch1", 0), 0);
    EXPECT_EQ(profile.GetString("UserChord", "x"), "x");
}

} // namespace
} // namespace strumline
