/*
 * Drives the setup dialog's model without a window, through the order a dialog would use:
 * construct, Initialize, change the variation or a tuning text, then Ok. The model keeps the
 * user's notes apart from the presets, so a preset can be shown and left again without losing
 * them. Each row reports its text and which controls are enabled, and Ok turns the spin readings
 * and edits into the final settings.
 */
#include "chord/setup/SetupDialogModel.h"

#include <gtest/gtest.h>

namespace strumline {
namespace {

using Spins = std::array<SetupDialogModel::SpinReading, kStringCount>;

// Readings start without an error; a test sets the flag itself where it needs one.
Spins SpinsAt(std::array<int, kStringCount> positions) {
    Spins spins;
    for (size_t s = 0; s < kStringCount; ++s) {
        spins[s] = {positions[s], false};
    }
    return spins;
}

SetupDialogModel Opened(int variation, const Voicing& user = {60, 55, 50, 45, 40, 35},
                        std::array<int, kStringCount> channels = {1, 2, 3, 4, 5, 6}) {
    SetupDialogModel model(channels, variation, user);
    model.Initialize();
    return model;
}

TEST(SetupInitialisation, ClampsChannelsAndUnknownVariations) {
    // Variation 12 is unknown and becomes 0. Channels are limited to 1 to 16, so 0 and -3 become 1
    // and 17 becomes 16.
    SetupDialogModel model = Opened(12, kStandardTuning, {0, 17, -3, 16, 1, 9});
    EXPECT_EQ(model.Variation(), 0);
    const int expected[] = {1, 16, 1, 16, 1, 9};
    for (int s = 0; s < kStringCount; ++s) {
        EXPECT_EQ(model.Channel(s), expected[s]);
    }
}

TEST(SetupVariation, PresetsShowReadOnlyNotesWithTheSpinDisabled) {
    SetupDialogModel model = Opened(kTuningUser);
    model.SelectVariation(6); // Drop D
    const auto& low = model.RowAt(5);
    EXPECT_EQ(low.tuningText, "D1(38)");
    EXPECT_EQ(low.displayedNote, 38);
    EXPECT_TRUE(low.tuningEditReadOnly);
    EXPECT_FALSE(low.tuningSpinEnabled);
    EXPECT_TRUE(low.channelEnabled);
    EXPECT_EQ(model.RowAt(0).tuningText, "E3(64)");
}

TEST(SetupVariation, UserSettingShowsTheUserNotesAgainAndMakesThemEditable) {
    SetupDialogModel model = Opened(0);
    EXPECT_TRUE(model.RowAt(0).tuningEditReadOnly);
    model.SelectVariation(kTuningUser);
    const char* texts[] = {"C3(60)", "G2(55)", "D2(50)", "A1(45)", "E1(40)", "B0(35)"};
    for (int s = 0; s < kStringCount; ++s) {
        const auto& row = model.RowAt(s);
        EXPECT_EQ(row.tuningText, texts[s]);
        EXPECT_FALSE(row.tuningEditReadOnly);
        EXPECT_TRUE(row.tuningSpinEnabled);
        EXPECT_TRUE(row.tuningEditEnabled);
    }
}

TEST(SetupVariation, AMutedUserNoteDisablesItsRow) {
    // Note 200 is out of range and counts as muted, which disables the whole row. The preset
    // chosen below has a real note on that string, so the row comes back.
    SetupDialogModel model = Opened(kTuningUser, {64, 59, 200, 50, 45, 40});
    const auto& row = model.RowAt(2);
    EXPECT_EQ(row.tuningText, "--");
    EXPECT_FALSE(row.channelEnabled);
    EXPECT_FALSE(row.tuningEditEnabled);
    EXPECT_FALSE(row.tuningSpinEnabled);
    model.SelectVariation(0);
    EXPECT_TRUE(model.RowAt(2).channelEnabled);
    EXPECT_EQ(model.RowAt(2).tuningText, "G2(55)");
}

TEST(SetupTuningSpin, StepsFromTheTypedNoteWithinTheMidiRange) {
    struct Case {
        const char* typed;
        int delta;
        const char* shown;
    };
    // The typed text is parsed first, then stepped, then limited to 0 to 127. B8 parses as 131, so
    // one step up gives 132 and shows 127. Text that cannot be parsed leaves the displayed note 60
    // as the start, giving 61.
    const Case cases[] =
        {
            {"G8(127)", 1, "G8(127)"},  {"G8(127)", -1, "F#8(126)"}, {"C-2(0)", -1, "C-2(0)"},
            {"C-2(0)", 1, "C#-2(1)"},   {"d#2", 1, "E2(52)"},        {"B8", 1, "G8(127)"},
            {"nonsense", 1, "C#3(61)"}, // keeps the displayed note, user note 60
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetupDialogModel model = Opened(kTuningUser);
        model.SetTuningText(0, c.typed);
        model.StepTuning(0, c.delta);
        EXPECT_EQ(model.RowAt(0).tuningText, c.shown);
    }
}

TEST(SetupOk, ClampsChannelsAndCountsASpinErrorAsSixteen) {
    SetupDialogModel model = Opened(3);
    Spins spins = SpinsAt({1, 5, 16, 0, 20, 7});
    // The reading of 7 would be valid by itself, so the expected 16 can only come from the error
    // flag.
    spins[5].error = true;
    const auto result = model.Ok(spins);
    const std::array<int, kStringCount> expected = {1, 5, 16, 1, 16, 16};
    EXPECT_EQ(result.channels, expected);
    EXPECT_EQ(result.variation, 3);
    EXPECT_EQ(result.userNotes, (Voicing{60, 55, 50, 45, 40, 35})); // a preset keeps them
}

TEST(SetupOk, UserSettingParsesEveryEditInvalidAsZero) {
    SetupDialogModel model = Opened(kTuningUser);
    const char* typed[] = {"64", "d#2", "128", "abc", "E1(40", "B8"};
    for (int s = 0; s < kStringCount; ++s) {
        model.SetTuningText(s, typed[s]);
    }
    const auto result = model.Ok(SpinsAt({1, 2, 3, 4, 5, 6}));
    // 128 and abc do not parse and become 0, the unclosed E1(40 is accepted as 40, and B8 is 131,
    // which is cut to 127.
    EXPECT_EQ(result.userNotes, (Voicing{64, 51, 0, 0, 40, 127}));
}

} // namespace
} // namespace strumline
