// The channel and tuning setup dialog as a user works it: the rows the
// variation list shows, typing and stepping open notes, the channel spins,
// and what OK and Cancel leave in the view, on its fretboard and in the
// profile.

#include "chord/fretboard/Fretboard.h"
#include "chord/resources/FretboardBitmaps.h"
#include "tests/chord/window/ChordWindowFixture.h"
#include "tests/chord/window/DialogDriving.h"

namespace strumline::test {
namespace {

UINT ChannelEdit(int string) { return IDC_FIRST_CHANNEL_EDIT + 2 * static_cast<UINT>(string); }
UINT TuningEdit(int string) { return IDC_FIRST_TUNING_EDIT + 2 * static_cast<UINT>(string); }

struct RowSeen {
    std::string channel;
    std::string tuning;
    bool readOnly;
    bool spinEnabled;
    bool channelEnabled;
    friend bool operator==(const RowSeen&, const RowSeen&) = default;
};
std::ostream& operator<<(std::ostream& out, const RowSeen& r) {
    return out << "{" << r.channel << " " << r.tuning << (r.readOnly ? " ro" : " rw")
               << (r.spinEnabled ? " spin" : " nospin") << (r.channelEnabled ? "" : " off") << "}";
}

RowSeen RowOf(HWND dialog, int string) {
    HWND tuning = GetDlgItem(dialog, static_cast<int>(TuningEdit(string)));
    return {WindowText(GetDlgItem(dialog, static_cast<int>(ChannelEdit(string)))), WindowText(tuning),
            (GetWindowLongPtr(tuning, GWL_STYLE) & ES_READONLY) != 0,
            IsWindowEnabled(GetDlgItem(dialog, static_cast<int>(TuningEdit(string) + 1))) != FALSE,
            IsWindowEnabled(GetDlgItem(dialog, static_cast<int>(ChannelEdit(string)))) != FALSE};
}

POINT ClientPointOf(HWND control, int x, int y) {
    POINT p{x, y};
    ClientToScreen(control, &p);
    return p;
}

class SetupDialog : public ChordWindowTest {
protected:
    void SetUp() override {
        ChordWindowTest::SetUp();
        OpenView();
    }
    void Run() {
        frame->PostMessage(WM_COMMAND, ID_CHANNEL_SETUP, 0);
        script.start(); // behind the command: the first step finds the dialog open
        pump();
    }
    // The variation list: dropped down by a click, moved by keys, chosen
    // with Enter.
    void ChooseVariation(int steps) {
        script.then([](HWND dialog) { shortcut_test::clickControl(dialog, IDC_TUNING_VARIATION); });
        for (int k = 0; k < std::abs(steps); ++k)
            script.then([steps](HWND) { lyra::injectKeyPress(steps > 0 ? VK_DOWN : VK_UP); });
        script.then([](HWND) { lyra::injectKeyPress(VK_RETURN); });
    }
    // Replaces a field's text as a user does: click into it, select all
    // of it from the end, type.
    void Retype(UINT id, const std::string& text) {
        script.then([id](HWND dialog) { shortcut_test::clickControl(dialog, static_cast<int>(id)); });
        script.then([](HWND) { lyra::injectKeyPress(VK_END); });
        script.then([](HWND) { lyra::injectKeyPress(VK_HOME, {VK_SHIFT}); });
        TypeText(script, text);
    }
    void ClickSpin(UINT spin, bool up) {
        script.then([spin, up](HWND dialog) {
            HWND control = GetDlgItem(dialog, static_cast<int>(spin));
            RECT r{};
            GetClientRect(control, &r);
            lyra::advanceClock(1000);
            lyra::injectClick(ClientPointOf(control, r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4));
        });
    }
    void Seen(std::vector<RowSeen>& rows) {
        script.then([&rows](HWND dialog) {
            rows.clear();
            for (int s = 0; s < kStringCount; ++s)
                rows.push_back(RowOf(dialog, s));
        });
    }
    void Press(int button) {
        script.then([button](HWND dialog) { shortcut_test::clickControl(dialog, button); });
    }

    DialogScript script;
};

TEST_F(SetupDialog, PresetsShowTheirNotesReadOnlyAndUserSettingTheUsersOwn) {
    frame->DestroyWindow(); // saves its own values
    pump();
    app.WriteProfileInt(kProfileSection, "tuning1", 65); // a user note differing from Standard
    OpenView();
    std::vector<RowSeen> standard, dropD, user;
    Seen(standard);
    ChooseVariation(6); // Drop D
    Seen(dropD);
    ChooseVariation(2); // User Setting
    Seen(user);
    Press(IDCANCEL);
    Run();
    ASSERT_EQ(standard.size(), 6u);
    EXPECT_EQ(standard[0], (RowSeen{"1", "E3(64)", true, false, true}));
    EXPECT_EQ(standard[5], (RowSeen{"6", "E1(40)", true, false, true}));
    ASSERT_EQ(dropD.size(), 6u);
    EXPECT_EQ(dropD[5], (RowSeen{"6", "D1(38)", true, false, true}));
    ASSERT_EQ(user.size(), 6u);
    EXPECT_EQ(user[0], (RowSeen{"1", "F3(65)", false, true, true})) << "the user's note, not the preset's";
    EXPECT_EQ(user[5], (RowSeen{"6", "E1(40)", false, true, true}));
    EXPECT_EQ(view->Model()->TuningVariation(), 0) << "Cancel changes nothing";
}

TEST_F(SetupDialog, OkTakesTypedNotesAndChannelsIntoTheViewAndTheProfile) {
    ChooseVariation(8); // User Setting
    Retype(TuningEdit(0), "d#2");
    Retype(TuningEdit(1), "abc");
    Retype(TuningEdit(2), "E1(40");
    ClickSpin(ChannelEdit(0) + 1, true); // channel 1 -> 2
    Retype(ChannelEdit(5), "17");        // out of the spin's range: 16
    Press(IDOK);
    Run();
    ChordViewModel& model = *view->Model();
    EXPECT_EQ(model.TuningVariation(), 8);
    EXPECT_EQ(model.UserTuning()[0], 51);
    EXPECT_EQ(model.UserTuning()[1], 0) << "an invalid text";
    EXPECT_EQ(model.UserTuning()[2], 40) << "the name and octave before a bracket left open";
    EXPECT_EQ(model.Board().OpenNote(0), 51) << "the tuning reaches the fretboard";
    EXPECT_EQ(model.Channel(0), 1);
    EXPECT_EQ(model.Channel(5), 15);
    EXPECT_EQ(app.GetProfileInt(kProfileSection, "tuning", -1), 8u);
    EXPECT_EQ(app.GetProfileInt(kProfileSection, "tuning1", -1), 51u);
    EXPECT_EQ(app.GetProfileInt(kProfileSection, "ch1", -1), 1u);
    EXPECT_EQ(app.GetProfileInt(kProfileSection, "ch6", -1), 15u);

    // Where the user sees it: Lo C Maj's first string (64) now sounds at the
    // 13th fret of the D sharp string, and goes in on channel 2 (1).
    Key('L');
    const Fretboard::Span span = *Fretboard::FretSpan(13);
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, (span.left + span.right) / 2, Fretboard::StringBand(0)->top + 4), kDotFill);
    Key('1');
    const auto& events = host.song().block(track, block)->events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.begin()->second.data1, 64);
    EXPECT_EQ(events.begin()->second.channel, 1);
}

TEST_F(SetupDialog, TuningSpinsStepWithinTheNoteRange) {
    std::vector<std::string> seen;
    auto look = [&](int string) {
        script.then([&seen, string](HWND dialog) {
            seen.push_back(WindowText(GetDlgItem(dialog, static_cast<int>(TuningEdit(string)))));
        });
    };
    ChooseVariation(8);
    Retype(TuningEdit(0), "G8(127)");
    ClickSpin(TuningEdit(0) + 1, true);
    look(0);
    Retype(TuningEdit(1), "0");
    ClickSpin(TuningEdit(1) + 1, false);
    look(1);
    ClickSpin(TuningEdit(1) + 1, true);
    look(1);
    Press(IDCANCEL);
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"G8(127)", "C-2(0)", "C#-2(1)"}));
    EXPECT_EQ(view->Model()->TuningVariation(), 0);
}

} // namespace
} // namespace strumline::test
