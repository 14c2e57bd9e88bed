// Pictures of the chord view for the documentation, in English and
// Japanese: a custom voicing entered by clicks, the fretboard focused.
// LYRA_CHORD_SCREENSHOTS names the folder (docs/); else a scratch folder.

#include <cstdlib>
#include <filesystem>

#include "tests/chord/window/ChordWindowFixture.h"
#include "tests/chord/window/DialogDriving.h"

namespace strumline::test {
namespace {

class ChordViewPictures : public ChordWindowTest, public testing::WithParamInterface<lyra::Language> {
protected:
    void SetUp() override {
        // Set before the base SetUp, which registers the resources in this language and points the
        // user language override at it.
        language = GetParam();
        ChordWindowTest::SetUp();
    }
    std::filesystem::path Folder() const {
        const char* out = std::getenv("LYRA_CHORD_SCREENSHOTS");
        return out ? std::filesystem::path(out) : scratch.path();
    }
    // Keeps the two languages' pictures apart when both runs write to one folder.
    const char* Suffix() const { return GetParam() == lyra::Language::Japanese ? "-ja" : "-en"; }
};

TEST_P(ChordViewPictures, ACustomVoicing) {
    OpenView();
    Click(IDC_FIRST_POSITION + kPositionCustom);
    Click(IDC_FIRST_ROOT + kRootE);
    Click(IDC_FIRST_TYPE + kTypeMinor);
    // E m by hand: 0 0 0 2 2 0, the first string on the third fret instead.
    for (const POINT p : {POINT{86, 7}, POINT{6, 16}, POINT{6, 26}, POINT{58, 35}, POINT{58, 44}, POINT{6, 53}})
        ClickAt(IDC_FRETBOARD, p.x, p.y);
    // Open string 1 is 64, plus fret 3 gives 67; string 4 is 50, plus fret 2 gives 52.
    EXPECT_EQ(view->Model()->Board().SoundingNote(0), 67);
    EXPECT_EQ(view->Model()->Board().SoundingNote(3), 52);
    const std::filesystem::path file = Folder() / (std::string("chord-view") + Suffix() + ".png");
    EXPECT_TRUE(lyra::Desktop::instance().saveScreenshot(file.string().c_str(), frame->m_hWnd));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_P(ChordViewPictures, TheSetupDialogWithAUserTuning) {
    OpenView();
    const std::filesystem::path file = Folder() / (std::string("setup-dialog") + Suffix() + ".png");
    bool saved = false;
    std::string title;
    DialogScript script;
    script.then([](HWND dialog) { shortcut_test::clickControl(dialog, IDC_TUNING_VARIATION); });
    // Eight steps down from variation 0 reach 8, the user's own tuning.
    for (int k = 0; k < 8; ++k)
        script.then([](HWND) { lyra::injectKeyPress(VK_DOWN); });
    script.then([](HWND) { lyra::injectKeyPress(VK_RETURN); });
    script.then([&](HWND dialog) {
        title = WindowText(dialog);
        // This step runs inside the dialog's modal loop, so outstanding painting is done here
        // before the picture is taken.
        lyra::paintPendingWindows();
        saved = lyra::Desktop::instance().saveScreenshot(file.string().c_str(), dialog);
        // Closes the dialog without taking the choice over; until then the modal loop keeps pump
        // from returning.
        lyra::injectKeyPress(VK_ESCAPE);
    });
    // Posted ahead of the script's start, so that the first step finds the dialog open.
    frame->PostMessage(WM_COMMAND, ID_CHANNEL_SETUP, 0);
    script.start();
    pump();
    EXPECT_TRUE(saved);
    EXPECT_EQ(title, GetParam() == lyra::Language::Japanese ? "チャンネル設定" : "Setup");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ChordViewPictures,
                         testing::Values(lyra::Language::English, lyra::Language::Japanese), [](const auto& info) {
                             return info.param == lyra::Language::Japanese ? "Japanese" : "English";
                         });

} // namespace
} // namespace strumline::test
