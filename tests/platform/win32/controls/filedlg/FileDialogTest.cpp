// The open and save dialogs, answered by injected input while their modal
// loop runs: choosing, refusing a missing file, asking before overwriting,
// folders and patterns.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/CommDlg.h"
#include "platform/win32/controls/DialogFixture.h"
#include "support/ScratchDir.h"

using namespace lyra::test;
using lyra::injectClick;
using lyra::injectKeyPress;

namespace {

namespace fs = std::filesystem;

// Runs whole open and save dialogs, each inside a single blocking call, against a scratch folder
// of small files. Because the call returns only when the dialog closes, a test first queues its
// steps in script(); they run in order while the modal loop idles, each given the dialog or
// message box then in front. Steps store what they see in the test's locals, which are checked
// afterwards. The last step to run has to close the dialog, by a choice or by Escape. The
// fixture's ofn carries the common settings, and the tests add flags to it.
constexpr char kFilter[] = "User Chord File (*.CHD)\0*.CHD\0All Files (*.*)\0*.*\0";
constexpr int kFileList = 1120, kFolderList = 1121, kFileName = 1152;

class FileDialog : public ControlTest {
protected:
    lyra::test::ScratchDir scratch{"lyra-filedlg"};
    // Initialised from scratch, so it must stay declared after it.
    const fs::path root = scratch.path();
    // Both input and output: the dialog starts from this pattern and writes the chosen path over
    // it.
    char file[MAX_PATH] = "*.CHD";
    OPENFILENAME ofn{};
    HWND owner = nullptr;

    void SetUp() override {
        ControlTest::SetUp();
        fs::create_directories(root / "sub");
        // One name in lower case to test matching, one that the filter must hide, and one that is
        // seen only inside the subfolder.
        for (const fs::path& p : {root / "a.CHD", root / "b.chd", root / "notes.txt", root / "sub" / "inner.CHD"})
            std::ofstream(p) << "x";
        owner = scriptedOwner();
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = kFilter;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        // The structure keeps only a pointer, so the text is stored in a member that outlives
        // SetUp; root.string() alone would be gone after this line.
        ofn.lpstrInitialDir = rootText.assign(root.string()).c_str();
        // Given without a dot; typing "new" yields "new.CHD".
        ofn.lpstrDefExt = "CHD";
        ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    }
    std::string rootText;

    static std::vector<std::string> listOf(HWND dialog, int id) {
        std::vector<std::string> out;
        // An error result is negative, so the loop does not run and the list comes back empty.
        const auto n = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[MAX_PATH] = {};
            SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // Clicks a list box row on the screen.
    static void clickRow(HWND dialog, int id, int row, bool twice = false) {
        HWND list = GetDlgItem(dialog, id);
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The row's rectangle is relative to the list box, while injected clicks take screen
        // positions.
        ClientToScreen(list, &p);
        injectClick(p);
        if (twice)
            injectClick(p);
    }
    // Types a text and presses Enter, one key each time the loop idles, so
    // that every key's character is taken before the next key comes.
    static void typeAndEnter(const std::string& text) {
        std::vector<Step> steps;
        for (char c : text)
            steps.push_back([c](HWND) {
                // Turns characters into key codes for a US layout. Letter keys are numbered by
                // their capitals, and without Shift they type small letters, so a capital in the
                // text would arrive in lower case.
                if (c == '\\')
                    injectKeyPress(VK_OEM_5);
                else if (c == '*')
                    injectKeyPress('8', {VK_SHIFT});
                else if (c == '/')
                    injectKeyPress(VK_OEM_2);
                else if (c == '.')
                    injectKeyPress(VK_OEM_PERIOD);
                else
                    injectKeyPress(c >= 'a' && c <= 'z' ? static_cast<UINT>(c - 'a' + 'A') : static_cast<UINT>(c));
            });
        steps.push_back([](HWND) { injectKeyPress(VK_RETURN); });
        // Goes in front of the waiting steps, since this is called from a running step: the keys
        // and Enter must come before the step that answers the result.
        script().insert(script().begin(), steps.begin(), steps.end());
    }
    static std::string textOf(HWND hwnd) {
        char text[1024] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    // The static text of a message box (the longest one).
    static std::string messageOf(HWND box) {
        // Picks out the message because button captions are shorter than it; on a tie the first
        // child wins.
        std::string longest;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (textOf(c).size() > longest.size())
                longest = textOf(c);
        return longest;
    }
};

TEST_F(FileDialog, ListsTheFolderByTheFilterAndChoosesAClickedFile) {
    std::vector<std::string> files, folders;
    script().push_back([&](HWND dialog) {
        files = listOf(dialog, kFileList);
        folders = listOf(dialog, kFolderList);
        clickRow(dialog, kFileList, 0);
    });
    // A step of its own, so that the click on the row has been handled before OK is pressed.
    script().push_back([&](HWND dialog) { injectClick(centreOf(GetDlgItem(dialog, IDOK))); });
    ofn.Flags |= OFN_FILEMUSTEXIST;
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(files, (std::vector<std::string>{"a.CHD", "b.chd"})) << "the pattern matches without regard to case";
    EXPECT_EQ(folders, (std::vector<std::string>{"[..]", "[sub]"}));
    EXPECT_EQ(std::string(file), (root / "a.CHD").string());
    // The offsets index into the full path: one to the start of the name, the other to just behind
    // its dot.
    EXPECT_EQ(std::string(file + ofn.nFileOffset), "a.CHD");
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "CHD");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A modal dialog disables its owner while it runs and must enable it again on closing.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(FileDialog, RefusesAMissingFileWithAMessageAndStaysOpen) {
    std::string message;
    std::string nameAfter;
    script().push_back([&](HWND) { typeAndEnter("missing"); });
    script().push_back([&](HWND box) { // the message box over the dialog
        message = messageOf(box);
        injectKeyPress(VK_RETURN);
    });
    script().push_back([&](HWND dialog) {
        nameAfter = textOf(GetDlgItem(dialog, kFileName));
        injectKeyPress(VK_ESCAPE);
    });
    ofn.Flags |= OFN_FILEMUSTEXIST;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled, no error";
    // The message shows the full path with the default extension added, while the name field still
    // holds just what was typed.
    EXPECT_NE(message.find((root / "missing.CHD").string()), std::string::npos) << message;
    EXPECT_NE(message.find("File not found"), std::string::npos) << message;
    EXPECT_EQ(nameAfter, "missing");
    // Every step was used, so the dialog did stay open until Escape.
    EXPECT_TRUE(script().empty());
}

TEST_F(FileDialog, SavingOverAFileAsksFirst) {
    struct Case {
        const char* what;
        UINT answer;
        BOOL saved;
    };
    for (const Case c : {Case{"Yes replaces", 'Y', TRUE}, Case{"No stays in the dialog", 'N', FALSE}}) {
        SCOPED_TRACE(c.what);
        // The Yes case leaves a full path here, so the pattern is put back for the next case.
        std::strcpy(file, "*.CHD");
        std::string question;
        script().push_back([&](HWND) { typeAndEnter("a"); });
        script().push_back([&](HWND box) {
            question = messageOf(box);
            injectKeyPress(c.answer);
        });
        script().push_back([&](HWND) { injectKeyPress(VK_ESCAPE); }); // only reached after No
        // After No the dialog is still open, and the FALSE comes from the Escape that follows.
        EXPECT_EQ(GetSaveFileName(&ofn), c.saved);
        EXPECT_NE(question.find("a.CHD already exists"), std::string::npos) << question;
        if (c.saved) {
            EXPECT_EQ(std::string(file), (root / "a.CHD").string()) << "the default extension was added";
        }
        // After Yes the Escape step is left over and would otherwise close the next case's dialog
        // before anything was typed.
        script().clear();
    }
}

TEST_F(FileDialog, SavingANewNameAddsTheDefaultExtensionWithoutAsking) {
    // OFN_OVERWRITEPROMPT is set, but the file does not exist; no step is queued to answer a
    // question.
    script().push_back([&](HWND) { typeAndEnter("new"); });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), (root / "new.CHD").string());
}

TEST_F(FileDialog, FoldersOpenAndPatternsFilter) {
    std::vector<std::string> inSub, afterUp, typedPattern;
    std::string pathShown;
    // Row 0 is "[..]", so the subfolder is row 1; the double click opens it.
    script().push_back([&](HWND dialog) { clickRow(dialog, kFolderList, 1, true); }); // [sub]
    script().push_back([&](HWND dialog) {
        inSub = listOf(dialog, kFileList);
        pathShown = textOf(GetDlgItem(dialog, 1088));
        clickRow(dialog, kFolderList, 0, true); // [..]
    });
    script().push_back([&](HWND dialog) {
        afterUp = listOf(dialog, kFileList);
        // The clicks were in the folder list, so the name field needs the focus back, and its old
        // text is selected so that typing replaces it.
        SetFocus(GetDlgItem(dialog, kFileName));
        SendDlgItemMessage(dialog, kFileName, EM_SETSEL, 0, -1);
        typeAndEnter("*.txt");
    });
    script().push_back([&](HWND dialog) {
        typedPattern = listOf(dialog, kFileList);
        injectKeyPress(VK_ESCAPE);
    });
    // Enter on a pattern only filters the list again, so the dialog ends by Escape and returns
    // FALSE.
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(inSub, std::vector<std::string>{"inner.CHD"});
    EXPECT_EQ(pathShown, (root / "sub").string());
    EXPECT_EQ(afterUp, (std::vector<std::string>{"a.CHD", "b.chd"}));
    EXPECT_EQ(typedPattern, std::vector<std::string>{"notes.txt"});
}

TEST_F(FileDialog, BackslashesAndAFolderInTheNameAreFollowed) {
    // The name is taken relative to the folder shown, and the default extension is added to its
    // last part before the file is looked for.
    script().push_back([&](HWND) { typeAndEnter("sub\\inner"); });
    ofn.Flags |= OFN_FILEMUSTEXIST;
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), (root / "sub" / "inner.CHD").string());
}

TEST_F(FileDialog, ErrorsAreReported) {
    // A copy, so that ofn keeps its valid size for the second half. The wrong size is rejected
    // before any dialog opens, so no step is queued.
    OPENFILENAME bad = ofn;
    bad.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

    // Eight bytes hold the starting pattern but not the full path of the new file.
    char tiny[8] = "*.CHD";
    ofn.lpstrFile = tiny;
    ofn.nMaxFile = sizeof tiny;
    script().push_back([&](HWND) { typeAndEnter("new"); });
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    // On this error the first two bytes of the buffer hold the size needed, counting the
    // terminating null, instead of text.
    std::memcpy(&needed, tiny, sizeof needed);
    EXPECT_EQ(needed, (root / "new.CHD").string().size() + 1);
}

TEST_F(FileDialog, APathThatDoesNotExistIsRefused) {
    std::string message;
    script().push_back([&](HWND) { typeAndEnter("nowhere/new"); });
    script().push_back([&](HWND box) {
        message = messageOf(box);
        injectKeyPress(VK_RETURN);
    });
    // Enter closed only the message box; the dialog is still open and needs this to end.
    script().push_back([&](HWND) { injectKeyPress(VK_ESCAPE); });
    // Demands that the folder exists, not the file, so "nowhere" is what gets refused.
    ofn.Flags |= OFN_PATHMUSTEXIST;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_NE(message.find("Path does not exist"), std::string::npos) << message;
    EXPECT_NE(message.find((root / "nowhere").string()), std::string::npos) << message;
}

} // namespace
