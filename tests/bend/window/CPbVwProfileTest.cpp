// What the view keeps from one opening to the next: the chosen category and
// file, and the Connect and Add buttons, in the profile section
// "Slurline Setup".

#include "PbViewFixture.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/CWinApp.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace bendtest {
namespace {

using namespace slurline;

constexpr COLORREF kGreen = RGB(0, 255, 0);

class CPbVwProfileTest : public PbViewTest {
protected:
    void SetUp() override {
        PbViewTest::SetUp();
        // Three categories, listed in the list box's order; each file a
        // flat curve at its own height.
        writeCurve("b", "two.mid", join({bendAt(0, 4096), bendAt(480, 4096)}));
        writeCurve("b", "one.mid", join({bendAt(0, 12288), bendAt(480, 12288)}));
        writeCurve("A", "only.mid", join({bendAt(0, 14336), bendAt(480, 14336)}));
        writeCurve("C", "x.mid", join({bendAt(0, 2048), bendAt(480, 2048)}));
        addNote(0, 40, 960, true);
    }
    CWinApp* app() {
        AFX_MANAGE_STATE(PluginState());
        return AfxGetApp();
    }
    int profile(const char* key, int missing = -1) {
        return static_cast<int>(app()->GetProfileInt(kProfileSection, key, missing));
    }
    std::vector<std::string> listed(int id) {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessage(item(id), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            SendMessage(item(id), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // The row of the flat curve on the screen, -1 when none is drawn.
    int curveRow() {
        for (int y = 0; y < 200; ++y)
            if (areaPixel(60, y) == kGreen)
                return y;
        return -1;
    }
    void select(int id, int index) {
        RECT r{};
        SendMessage(item(id), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(item(id), &p);
        lyra::injectClick(p);
        pump();
        lyra::advanceClock(1000);
    }
};

TEST_F(CPbVwProfileTest, FirstStartSelectsTheFirstCategoryAndFileAndLoadsIt) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(listed(IDC_PB_FOLDERS), (std::vector<std::string>{"A", "b", "C"}));
    EXPECT_EQ(SendMessage(item(IDC_PB_FOLDERS), LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(listed(IDC_PB_FILES), (std::vector<std::string>{"only.mid"}));
    EXPECT_EQ(SendMessage(item(IDC_PB_FILES), LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(curveRow(), 24) << "14336 is drawn, a curve was loaded";
}

TEST_F(CPbVwProfileTest, ChoicesAndButtonsComeBackWhenTheViewOpensAgain) {
    ASSERT_NE(open(), nullptr);
    select(IDC_PB_FOLDERS, 1); // "b": its first file is loaded
    EXPECT_EQ(listed(IDC_PB_FILES), (std::vector<std::string>{"one.mid", "two.mid"}));
    EXPECT_EQ(curveRow(), 49);
    select(IDC_PB_FILES, 1);
    EXPECT_EQ(curveRow(), 149);
    click(IDC_PB_ADD);
    click(IDC_PB_CONNECT);
    close();
    EXPECT_EQ(profile("Folder"), 1);
    EXPECT_EQ(profile("List"), 1);
    EXPECT_EQ(profile("PbAdd"), 1);
    EXPECT_EQ(profile("PbConnect"), 1);

    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(SendMessage(item(IDC_PB_FOLDERS), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(item(IDC_PB_FILES), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(curveRow(), 149) << "two.mid loaded";
    EXPECT_EQ(SendMessage(item(IDC_PB_CONNECT), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(item(IDC_PB_ADD), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Connect mode again: Add and the upright controls disabled.
    EXPECT_FALSE(IsWindowEnabled(item(IDC_PB_ADD)));
    for (int id = IDC_PB_VRATE_SLIDER; id <= IDC_PB_VOFFSET_SPIN; ++id)
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(item(IDC_PB_OFFSET_EDIT)));
}

// A file cut off by a status byte the reader refuses keeps what was read
// before it; the area shows exactly that, with nothing left of the curve
// before.
TEST_F(CPbVwProfileTest, AFileThatFailsHalfwayShowsWhatWasRead) {
    Bytes broken = join({bendAt(0, 4096), bendAt(480, 4096)});
    broken.insert(broken.end(), {0x00, 0xF1});
    writeCurve("A", "zz-broken.mid", broken);
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(curveRow(), 24);
    select(IDC_PB_FILES, 1);
    EXPECT_EQ(curveRow(), 149) << "the two bends read";
    const std::vector<COLORREF> shown = areaPixels();
    InvalidateRect(view->m_hWnd, nullptr, TRUE);
    UpdateWindow(view->m_hWnd);
    EXPECT_EQ(areaPixels(), shown);
}

TEST_F(CPbVwProfileTest, AStoredIndexPastTheListSelectsNothingAndLoadsNothing) {
    app()->WriteProfileInt(kProfileSection, "Folder", 7);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(SendMessage(item(IDC_PB_FOLDERS), LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_TRUE(listed(IDC_PB_FILES).empty());
    EXPECT_EQ(curveRow(), -1);
    click(IDC_PB_INSERT);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Select pitch bend file");
    close();
    EXPECT_EQ(profile("Folder"), 7) << "without a selection the stored index stays";
}

} // namespace
} // namespace bendtest
