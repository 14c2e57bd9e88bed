// CFileDialog: the standard save and open dialogs answered by keys, the
// chosen path split into its parts, and the class library's filter form.

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>

#include "platform/afx/dialog/CFileDialog.h"
#include "platform/afx/window/WindowFixture.h"
#include "support/ScratchDir.h"

namespace lyra::test {
namespace {

using Step = std::function<void()>;
// Steps take no window, because their keys go to whatever has the focus. They are queued before
// DoModal and played from the front while it runs.
std::deque<Step>& script() {
    static std::deque<Step> steps;
    return steps;
}

// Answers the file dialog's loop, one step each time it idles.
class COwnerWnd : public CWnd {
protected:
    // An empty queue closes the dialog and logs a line, which the tests notice as they expect an
    // empty log. Otherwise one step runs, and the WM_NULL posted after it makes the loop idle
    // again for the next.
    afx_msg LRESULT OnEnterIdle(WPARAM, LPARAM lParam) {
        if (script().empty()) {
            logHandler("script ran out");
            PostMessage(WM_NULL);
            ::PostMessage(reinterpret_cast<HWND>(lParam), WM_CLOSE, 0, 0);
            return 0;
        }
        Step step = std::move(script().front());
        script().pop_front();
        step();
        ::PostMessage(reinterpret_cast<HWND>(lParam), WM_NULL, 0, 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

// Each key a step of its own, as a user types.
void typeThenEnter(const char* text) {
    for (const char* c = text; *c; ++c) {
        // The step runs later, inside DoModal, when the loop's pointer has moved on, so each one
        // keeps its own copy of the character. "song" queues five steps: four letters and Return.
        const char key = *c;
        script().push_back(
            [key] { injectKeyPress(static_cast<UINT>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key)); });
    }
    script().push_back([] { injectKeyPress(VK_RETURN); });
}

class FileDialogTest : public AfxWindowTest {
protected:
    void SetUp() override {
        AfxWindowTest::SetUp();
        script().clear();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", kTopStyle, 40, 40, 600, 400, nullptr, nullptr));
    }
    void TearDown() override {
        script().clear();
        owner.DestroyWindow();
        AfxWindowTest::TearDown();
    }

    // A new folder for each test holds no song.CHD, so the overwrite prompt that kFlags asks for
    // does not come up and need an answer.
    ScratchDir folder{"afx-file-dialog"};
    COwnerWnd owner;
};

constexpr const char* kFilter = "User Chord File (*.CHD)|*.CHD||";
constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

TEST_F(FileDialogTest, TheFilterIsHandedOnInTheSystemsForm) {
    CFileDialog dialog(FALSE, "CHD", "*.CHD", kFlags, kFilter, &owner);
    // Each bar becomes a zero byte. The literal's own terminator supplies the second zero that
    // ends the list, and sizeof includes it, so all 31 bytes are compared.
    const char expected[] = "User Chord File (*.CHD)\0*.CHD\0";
    EXPECT_EQ(std::memcmp(dialog.m_ofn.lpstrFilter, expected, sizeof expected), 0);
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile), "*.CHD");
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrDefExt), "CHD");
    EXPECT_EQ(dialog.m_ofn.Flags & kFlags, kFlags);
}

TEST_F(FileDialogTest, SavingANewNameAnswersItsPathWithTheDefaultExtension) {
    CFileDialog dialog(FALSE, "CHD", "*.CHD", kFlags, kFilter, &owner);
    const std::string dir = folder.path().string();
    // The structure holds a bare pointer, so the string has to be a named local that outlives
    // DoModal.
    dialog.m_ofn.lpstrInitialDir = dir.c_str();
    typeThenEnter("song");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), (folder.path() / "song.CHD").string());
    EXPECT_EQ(dialog.GetFileName(), "song.CHD");
    EXPECT_EQ(dialog.GetFileExt(), "CHD");
    EXPECT_EQ(dialog.GetFileTitle(), "song");
    EXPECT_TRUE(log().empty());
}

TEST_F(FileDialogTest, OpeningAnExistingFileAndCancelling) {
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // dialog looks for it, as OFN_FILEMUSTEXIST demands.
    std::ofstream(folder.path() / "open.CHD") << "x";
    const std::string dir = folder.path().string();
    {
        CFileDialog dialog(TRUE, "CHD", "*.CHD", kFlags | OFN_FILEMUSTEXIST, kFilter, &owner);
        dialog.m_ofn.lpstrInitialDir = dir.c_str();
        typeThenEnter("open");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetFileName(), "open.CHD");
    }
    {
        CFileDialog dialog(TRUE, "CHD", "*.CHD", kFlags, kFilter, &owner);
        dialog.m_ofn.lpstrInitialDir = dir.c_str();
        // Escape is the single step needed: the dialog ends with IDCANCEL and the queue is empty
        // again.
        script().push_back([] { injectKeyPress(VK_ESCAPE); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(log().empty());
}

} // namespace
} // namespace lyra::test
