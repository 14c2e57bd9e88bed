// The user chord file commands through the real open and save dialogs:
// saving writes every custom voicing under a name with the extension
// "CHD" and remembers it, a name with another extension is refused with a
// message box, and opening a file shows its voicings on the fretboard.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "chord/resources/FretboardBitmaps.h"
#include "tests/chord/window/ChordWindowFixture.h"
#include "tests/chord/window/DialogDriving.h"

namespace strumline::test {
namespace {

constexpr int kMessageText = 0xFFFF;
constexpr int kMessageIcon = 0xFFF0;
constexpr int kFileNameField = 1152;

class UserChordFiles : public ChordWindowTest {
protected:
    void SetUp() override {
        ChordWindowTest::SetUp();
        OpenView();
        Click(IDC_FIRST_POSITION + kPositionCustom);
    }
    // The command as the menu gives it, then the loops of the dialogs it
    // opens run the script.
    void RunCommand(UINT command) {
        frame->PostMessage(WM_COMMAND, command, 0);
        script.start(); // behind the command: the first step finds the dialog open
        pump();
    }
    void ChooseFile(const std::filesystem::path& path) {
        script.then([](HWND dialog) { SetFocus(GetDlgItem(dialog, kFileNameField)); });
        TypeText(script, path.string());
        script.then([](HWND) { lyra::injectKeyPress(VK_RETURN); });
    }
    std::string FileText(const std::filesystem::path& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    DialogScript script;
};

TEST_F(UserChordFiles, SavingWritesEveryVoicingAndRemembersThePath) {
    ClickAt(IDC_FRETBOARD, 50, 20); // C Maj, string 2 on the second fret: 61
    const std::filesystem::path chosen = scratch.path() / "mine";
    ChooseFile(chosen);
    RunCommand(ID_SAVE_USER_CHORDS);
    const std::filesystem::path written = scratch.path() / "mine.CHD";
    ASSERT_TRUE(std::filesystem::exists(written)) << "the default extension is added";
    const std::string text = FileText(written);
    EXPECT_NE(text.find("[Root0]"), std::string::npos);
    EXPECT_NE(text.find("Type0=128,61,128,128,128,128,"), std::string::npos);
    EXPECT_NE(text.find("[Root11]"), std::string::npos);
    EXPECT_NE(text.find("Type34="), std::string::npos);
    EXPECT_EQ(std::string(app.GetProfileString(kProfileSection, "UserChord", "")), written.string());
}

TEST_F(UserChordFiles, SavingOverAFileAsksFirstAndNoKeepsIt) {
    const std::filesystem::path file = scratch.path() / "old.CHD";
    std::ofstream(file) << "[Root0]\nType0=64,\n";
    std::string question;
    ChooseFile(file);
    script.then([&](HWND box) {
        question = WindowText(GetDlgItem(box, kMessageText));
        shortcut_test::clickControl(box, IDNO);
    });
    script.then([](HWND) { lyra::injectKeyPress(VK_ESCAPE); }); // the save dialog again: cancel it
    RunCommand(ID_SAVE_USER_CHORDS);
    EXPECT_NE(question.find("old.CHD"), std::string::npos) << question;
    EXPECT_EQ(FileText(file), "[Root0]\nType0=64,\n");
    EXPECT_EQ(std::string(app.GetProfileString(kProfileSection, "UserChord", "")), "");

    ChooseFile(file);
    script.then([](HWND box) { shortcut_test::clickControl(box, IDYES); });
    RunCommand(ID_SAVE_USER_CHORDS);
    EXPECT_NE(FileText(file).find("Type34="), std::string::npos) << "Yes writes every voicing";
    EXPECT_EQ(std::string(app.GetProfileString(kProfileSection, "UserChord", "")), file.string());
}

TEST_F(UserChordFiles, ANameWithAnotherExtensionIsRefusedWithAMessage) {
    ChooseFile(scratch.path() / "mine.chd");
    std::string text, caption;
    DWORD iconPixel = 0;
    script.then([&](HWND box) {
        text = WindowText(GetDlgItem(box, kMessageText));
        caption = WindowText(box);
        lyra::paintPendingWindows();
        lyra::Desktop::instance().compose();
        POINT p{10, 26}; // inside the warning triangle
        ClientToScreen(GetDlgItem(box, kMessageIcon), &p);
        iconPixel = lyra::Desktop::instance().screen().pixel(p.x, p.y);
        lyra::injectKeyPress(VK_RETURN);
    });
    RunCommand(ID_SAVE_USER_CHORDS);
    EXPECT_EQ(text, "ファイル拡張子が違います。");
    EXPECT_EQ(caption, "Strumline");
    EXPECT_EQ(iconPixel, 0xFFFF00u) << "the exclamation icon";
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "mine.chd"));
    EXPECT_EQ(std::string(app.GetProfileString(kProfileSection, "UserChord", "")), "");
}

TEST_F(UserChordFiles, OpeningAFileShowsItsVoicingsAndCancelKeepsThem) {
    const std::filesystem::path file = scratch.path() / "shapes.CHD";
    std::ofstream(file) << "[Root0]\nType0=64,59,56,52,47,40,\n[Root4]\nType0=64,59,\n";
    ChooseFile(file);
    RunCommand(ID_OPEN_USER_CHORDS);
    const Fretboard& board = view->Model()->Board();
    EXPECT_EQ(board.SoundingNote(0), 64);
    EXPECT_EQ(board.SoundingNote(5), 40);
    // On the screen: the sixth string open, left of the nut.
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 6, Fretboard::StringBand(5)->top + 4), kDotFill);
    EXPECT_EQ(std::string(app.GetProfileString(kProfileSection, "UserChord", "")), file.string());

    Click(IDC_FIRST_ROOT + kRootE);
    EXPECT_EQ(board.SoundingNote(1), 59);
    EXPECT_EQ(board.SoundingNote(2), kMutedNote) << "strings the value lacks are muted";

    script.then([](HWND) { lyra::injectKeyPress(VK_ESCAPE); });
    RunCommand(ID_OPEN_USER_CHORDS);
    EXPECT_EQ(board.SoundingNote(1), 59);
}

TEST_F(UserChordFiles, TheRememberedFileIsReadWhenTheViewStarts) {
    const std::filesystem::path file = scratch.path() / "start.CHD";
    std::ofstream(file) << "[Root0]\nType0=300,\n";
    frame->DestroyWindow();
    pump();
    app.WriteProfileString(kProfileSection, "UserChord", file.string().c_str());
    OpenView();
    Click(IDC_FIRST_POSITION + kPositionCustom);
    EXPECT_EQ(view->Model()->Board().SoundingNote(0), 44) << "300 kept as its low byte";
}

} // namespace
} // namespace strumline::test
