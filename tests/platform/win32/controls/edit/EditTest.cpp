// The single-line edit as a user types, selects, cuts and pastes in it.

#include <cstring>

#include "platform/win32/controls/ControlFixture.h"

namespace lyra::test {
namespace {

// Drives edit controls with injected keys, clicks and messages, and checks the resulting text,
// selection, notifications, beeps and pixels. A test makes its control with edit(), or with
// focused() when keys are to reach it at once, then compares what textOf(), selection() and
// count() report. Beep counts are running totals, so they are compared with a value taken
// beforehand. The clipboard is shared with whatever ran earlier, so tests that paste copy first,
// and TearDown empties it before the base class tears down.
class EditTest : public ControlTest {
protected:
    void TearDown() override {
        // The clipboard outlives windows; leave it empty for the next test.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        ControlTest::TearDown();
    }

    // A style passed in replaces the default, so a caller that wants scrolling as well must name
    // ES_AUTOHSCROLL again. Tests with two edits pass a second id and a rectangle lower down, so
    // that clicks cannot land on the wrong one.
    HWND edit(DWORD style = ES_AUTOHSCROLL, const char* text = "", int id = 100, RECT r = {10, 10, 210, 34}) {
        return control("Edit", id, r, WS_BORDER | WS_TABSTOP | style, text);
    }
    HWND focused(DWORD style = ES_AUTOHSCROLL, const char* text = "") {
        HWND h = edit(style, text);
        SetFocus(h);
        drainAndForget();
        return h;
    }
    static std::pair<DWORD, DWORD> selection(HWND h) {
        DWORD from = 0, to = 0;
        // The two values come back through pointers because the packed return value has only 16
        // bits for each. The end is exclusive: "world" in "hello world" is 6 to 11.
        SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return {from, to};
    }
    // Returns an empty string both when the clipboard cannot be opened and when it holds no text.
    // The block stays the clipboard's property, so it is copied before closing and is unlocked but
    // not freed.
    static std::string clipboardText() {
        std::string out;
        if (!OpenClipboard(nullptr))
            return out;
        if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
            out = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return out;
    }
};

TEST_F(EditTest, NumberEditRefusesLettersWithABeepWhileDigitsAndEditingKeysWork) {
    HWND h = focused(ES_NUMBER | ES_AUTOHSCROLL);
    const int beeps = beepCount();
    type("12a3b4");
    EXPECT_EQ(textOf(h), "1234");
    // One beep for each refused letter, a and b.
    EXPECT_EQ(beepCount(), beeps + 2);

    // From the end of "1234" two steps left put the caret between 2 and 3, so Backspace and Delete
    // each take a different neighbour.
    press(VK_LEFT);
    press(VK_LEFT);
    press(VK_BACK); // removes the 2
    EXPECT_EQ(textOf(h), "134");
    press(VK_DELETE); // removes the 3
    EXPECT_EQ(textOf(h), "14");
    press(VK_HOME);
    type("9");
    press(VK_END);
    type("0");
    EXPECT_EQ(textOf(h), "9140");
    // The total is unchanged, so none of the editing keys or accepted digits beeped.
    EXPECT_EQ(beepCount(), beeps + 2);
}

TEST_F(EditTest, NumberEditRefusesPastedTextThatIsNotDigits) {
    HWND source = edit(ES_AUTOHSCROLL, "12x", 101, RECT{10, 50, 210, 74});
    HWND number = focused(ES_NUMBER | ES_AUTOHSCROLL, "5");
    SendMessage(source, EM_SETSEL, 0, -1);
    // WM_COPY acts on the source's own selection, so the focus can stay in the number edit.
    SendMessage(source, WM_COPY, 0, 0);
    const int beeps = beepCount();
    press('V', {VK_CONTROL});
    // The paste is refused as a whole: the digits of "12x" are not picked out, and there is one
    // beep for the paste, not one per character.
    EXPECT_EQ(textOf(number), "5");
    EXPECT_EQ(beepCount(), beeps + 1);

    SendMessage(source, EM_SETSEL, 0, 2); // "12"
    SendMessage(source, WM_COPY, 0, 0);
    // The caret must stand behind the 5 for the result to be "512".
    press(VK_END);
    press('V', {VK_CONTROL});
    EXPECT_EQ(textOf(number), "512");
}

TEST_F(EditTest, ClipboardCarriesTextBetweenTwoEditsByKeys) {
    HWND a = edit(ES_AUTOHSCROLL, "hello world", 100, RECT{10, 10, 210, 34});
    HWND b = edit(ES_AUTOHSCROLL, "", 101, RECT{10, 50, 210, 74});
    click(a, 5, 10);
    // Keys go to the focused window, so nothing below means anything if the click did not move the
    // focus.
    ASSERT_EQ(GetFocus(), a);
    press(VK_END);
    press(VK_LEFT, {VK_CONTROL, VK_SHIFT}); // selects "world"
    EXPECT_EQ(selection(a), std::make_pair(DWORD{6}, DWORD{11}));
    press('C', {VK_CONTROL});
    EXPECT_EQ(clipboardText(), "world");
    // Emptying the clipboard while copying makes the edit its owner. clipboardText() opens it too
    // but does not empty it, so the owner survives that read.
    EXPECT_EQ(GetClipboardOwner(), a);

    click(b, 5, 10);
    ASSERT_EQ(GetFocus(), b);
    press('V', {VK_CONTROL});
    // The first paste leaves the caret behind the inserted text, so the second one appends.
    press('V', {VK_CONTROL});
    EXPECT_EQ(textOf(b), "worldworld");

    // The caret is at 10, so this selects all of "worldworld" and the cut leaves nothing.
    press(VK_HOME, {VK_SHIFT});
    press('X', {VK_CONTROL});
    EXPECT_EQ(textOf(b), "");
    EXPECT_EQ(clipboardText(), "worldworld");

    click(a, 5, 10);
    // The click has dropped the old selection of "world"; with the caret at 0 the paste inserts in
    // front and replaces nothing.
    press(VK_HOME);
    press(VK_INSERT, {VK_SHIFT}); // the other paste key
    EXPECT_EQ(textOf(a), "worldworldhello world");
}

TEST_F(EditTest, EachChangeSendsOneUpdateAndThenOneChange) {
    HWND h = focused(ES_AUTOHSCROLL, "ab");
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture; the fixture and the edit are
        // handed in instead.
        void (*act)(EditTest&, HWND);
        int changes;
    };
    // The steps run in order on one edit, and each starts from the text and caret the step before
    // it left.
    const Step steps[] = {
        {"typing a letter", [](EditTest& t, HWND) { t.type("c"); }, 1},
        {"moving the caret", [](EditTest& t, HWND) { t.press(VK_LEFT); }, 0},
        {"selecting by keys", [](EditTest& t, HWND) { t.press(VK_HOME, {VK_SHIFT}); }, 0},
        {"typing over a selection", [](EditTest& t, HWND) { t.type("x"); }, 1},
        {"Backspace at the start", [](EditTest& t, HWND) { t.press(VK_HOME), t.press(VK_BACK); }, 0},
        {"Delete at the end", [](EditTest& t, HWND) { t.press(VK_END), t.press(VK_DELETE); }, 0},
        {"WM_SETTEXT", [](EditTest&, HWND e) { SetWindowText(e, "new"); }, 1},
        {"EM_SETSEL", [](EditTest&, HWND e) { SendMessage(e, EM_SETSEL, 0, 2); }, 0},
        {"EM_REPLACESEL", [](EditTest&, HWND e) { SendMessage(e, EM_REPLACESEL, 0, (LPARAM) "zz"); }, 1},
        {"pasting a word",
         [](EditTest& t, HWND e) {
             SendMessage(e, EM_SETSEL, 0, -1);
             SendMessage(e, WM_COPY, 0, 0);
             t.press(VK_END);
             t.press('V', {VK_CONTROL});
         },
         1},
        {"cutting nothing", [](EditTest& t, HWND) { t.press('X', {VK_CONTROL}); }, 0},
    };
    for (const Step& step : steps) {
        // Cleared for each step, so the counts below belong to that step alone.
        received().clear();
        step.act(*this, h);
        EXPECT_EQ(count(h, EN_CHANGE), step.changes) << step.what;
        EXPECT_EQ(count(h, EN_UPDATE), step.changes) << step.what;
        const auto n = notifications(h);
        // Written as i + 1 < size because size - 1 would wrap around for a step that sends
        // nothing.
        for (std::size_t i = 0; i + 1 < n.size(); ++i) {
            if (n[i] == EN_CHANGE) {
                EXPECT_NE(n[i + 1], EN_CHANGE) << step.what;
            }
        }
        // Steps without a change may have an empty list, on which front() must not be called.
        if (step.changes) {
            EXPECT_EQ(n.front(), EN_UPDATE) << step.what;
        }
    }
    // From WM_SETTEXT on: "new" has its first two characters replaced by "zz", giving "zzw", which
    // is then copied and pasted at its end.
    EXPECT_EQ(textOf(h), "zzwzzw");
}

TEST_F(EditTest, SelectionFollowsShiftArrowsHomeEndAndTheMouse) {
    HWND h = focused(ES_AUTOHSCROLL, "one two three");
    press(VK_END);
    press(VK_LEFT, {VK_SHIFT});
    press(VK_LEFT, {VK_SHIFT});
    EXPECT_EQ(selection(h), std::make_pair(DWORD{11}, DWORD{13}));
    // The anchor is still at 13, where the first Shift+Left began, so the selection grows to the
    // whole text instead of starting afresh at 11.
    press(VK_HOME, {VK_SHIFT});
    EXPECT_EQ(selection(h), std::make_pair(DWORD{0}, DWORD{13}));
    press(VK_RIGHT); // collapses to the selection's end
    EXPECT_EQ(selection(h), std::make_pair(DWORD{13}, DWORD{13}));

    // A double click selects the word under the mouse.
    const LRESULT at = SendMessage(h, EM_POSFROMCHAR, 5, 0); // inside "two"
    // Two pixels in from the left edge of character 5, the "w"; the word covers 4 to 7.
    const POINT p = screenPoint(h, LOWORD(at) + 2, 10);
    // Both clicks are queued before the drain, at one point and with no clock advance between
    // them, so they count as a double click.
    injectClick(p);
    injectClick(p);
    drain();
    EXPECT_EQ(selection(h), std::make_pair(DWORD{4}, DWORD{7}));

    // Dragging from the start of "one" to the end of "two".
    const LRESULT from = SendMessage(h, EM_POSFROMCHAR, 0, 0);
    const LRESULT to = SendMessage(h, EM_POSFROMCHAR, 7, 0);
    // Lets the double-click time run out, so that the next press starts a drag of its own.
    advanceClock(1000);
    injectMouseMove(screenPoint(h, LOWORD(from), 10));
    injectMouseButton(MouseButton::Left, true);
    // The press is handled before the mouse moves on, which fixes the anchor at character 0.
    drain();
    injectMouseMove(screenPoint(h, LOWORD(to), 10));
    injectMouseButton(MouseButton::Left, false);
    drain();
    EXPECT_EQ(selection(h), std::make_pair(DWORD{0}, DWORD{7}));
    // The capture taken for the drag must be given back on release, or later mouse input would
    // still go to the edit.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditTest, TheSelectionIsDrawnInTheHighlightColoursOnlyWhileFocused) {
    HWND h = focused(ES_AUTOHSCROLL, "MMMM");
    SendMessage(h, EM_SETSEL, 0, 2);
    drain();
    // The boundary between the first two letters, both selected; the next line takes the one
    // between the last two, both unselected.
    const int mid = LOWORD(SendMessage(h, EM_POSFROMCHAR, 1, 0));
    const int after = LOWORD(SendMessage(h, EM_POSFROMCHAR, 3, 0));
    RECT client{};
    GetClientRect(h, &client);
    // Counts matching pixels over the full client height in columns x0 up to but not including x1.
    auto countColour = [&](int x0, int x1, COLORREF colour) {
        HDC dc = GetDC(h);
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < client.bottom; ++y)
                n += GetPixel(dc, x, y) == colour;
        ReleaseDC(h, dc);
        return n;
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(countColour(mid - 2, mid + 2, highlight), 0);
    EXPECT_EQ(countColour(after - 2, after + 2, highlight), 0);

    // The edit lacks ES_NOHIDESEL, so its selection is hidden, though not lost, when the focus
    // goes elsewhere.
    SetFocus(parent());
    drain();
    EXPECT_EQ(countColour(0, client.right, highlight), 0);
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheRightEdge) {
    HWND fixed = control("Edit", 100, RECT{10, 10, 60, 34}, WS_BORDER, "");
    SetFocus(fixed);
    drainAndForget();
    type("mmmmmmmmmmmmmmmmmmmm");
    const std::string kept = textOf(fixed);
    // The box is 50 pixels wide and lacks ES_AUTOHSCROLL, so letters that no longer fit are
    // dropped and reported with EN_MAXTEXT.
    EXPECT_LT(kept.size(), 20u);
    EXPECT_GT(count(fixed, EN_MAXTEXT), 0);
    RECT area{};
    SendMessage(fixed, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    // The index one past the last character gives the place where the text ends.
    EXPECT_LE(LOWORD(SendMessage(fixed, EM_POSFROMCHAR, kept.size(), 0)), area.right);

    HWND scrolling = control("Edit", 101, RECT{10, 50, 60, 74}, WS_BORDER | ES_AUTOHSCROLL, "");
    SetFocus(scrolling);
    drainAndForget();
    type("mmmmmmmmmmmmmmmmmmmm");
    EXPECT_EQ(textOf(scrolling).size(), 20u);
    // The caret stays in view: the last character's end is inside the box.
    const int caretX = static_cast<SHORT>(LOWORD(SendMessage(scrolling, EM_POSFROMCHAR, 20, 0)));
    EXPECT_GE(caretX, 0);
    EXPECT_LE(caretX, 50);
    press(VK_HOME);
    // The cast to SHORT keeps the sign: text scrolled out to the left has a negative x, which
    // LOWORD alone would turn into a large positive one.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(SendMessage(scrolling, EM_POSFROMCHAR, 0, 0))), 1);
}

TEST_F(EditTest, AlignmentPlacesATextThatFits) {
    RECT area{};
    int width = 0;
    std::vector<int> starts; // where "abc" begins, for left, centre and right
    for (DWORD style : {ES_LEFT, ES_CENTER, ES_RIGHT}) {
        HWND h = edit(style, "abc");
        SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        starts.push_back(static_cast<SHORT>(LOWORD(SendMessage(h, EM_POSFROMCHAR, 0, 0))));
        // The distance from the start of "a" to the end of "c" does not depend on the alignment,
        // so the last pass's width serves for all three checks.
        width = static_cast<SHORT>(LOWORD(SendMessage(h, EM_POSFROMCHAR, 3, 0))) - starts.back();
        DestroyWindow(h);
    }
    EXPECT_EQ(starts[0], area.left);
    // One pixel of slack, since halving an odd remainder may round either way.
    EXPECT_NEAR(starts[1], area.left + (area.right - area.left - width) / 2, 1);
    EXPECT_EQ(starts[2] + width, area.right);
}

TEST_F(EditTest, ReadOnlyEditRefusesTypingButCopiesAndTakesReplaceSel) {
    HWND h = focused(ES_AUTOHSCROLL | ES_READONLY, "fixed");
    const int beeps = beepCount();
    type("a");
    press(VK_END);
    press(VK_BACK);
    EXPECT_EQ(textOf(h), "fixed");
    // The refused letter and Backspace beep once each; End does not.
    EXPECT_EQ(beepCount(), beeps + 2);
    SendMessage(h, EM_SETSEL, 0, -1);
    press('C', {VK_CONTROL});
    EXPECT_EQ(clipboardText(), "fixed");
    // Replaces the whole text, because everything is still selected from the copy. Read-only stops
    // the user, not the program.
    SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("by program"));
    EXPECT_EQ(textOf(h), "by program");

    SendMessage(h, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & ES_READONLY, 0);
    type("x");
    EXPECT_EQ(textOf(h), "by programx");
}

TEST_F(EditTest, LimitTextCutsTypedAndPastedTextAndSaysSo) {
    HWND h = focused(ES_AUTOHSCROLL);
    SendMessage(h, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessage(h, EM_GETLIMITTEXT, 0, 0), 3);
    type("abcd");
    EXPECT_EQ(textOf(h), "abc");
    // Only "d" hits the limit, while a, b and c each count as a change.
    EXPECT_EQ(count(h, EN_MAXTEXT), 1);
    EXPECT_EQ(count(h, EN_CHANGE), 3);
    // The program may still set a longer text.
    SetWindowText(h, "longer");
    EXPECT_EQ(GetWindowTextLength(h), 6);
}

TEST_F(EditTest, FocusChangesReachTheParent) {
    HWND a = edit(ES_AUTOHSCROLL, "", 100, RECT{10, 10, 210, 34});
    HWND b = edit(ES_AUTOHSCROLL, "", 101, RECT{10, 50, 210, 74});
    click(a, 5, 5);
    click(b, 5, 5);
    // Nothing is forgotten between the clicks, so these are the complete lists since creation.
    EXPECT_EQ(notifications(a), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
    EXPECT_EQ(notifications(b), (std::vector<WORD>{EN_SETFOCUS}));
}

TEST_F(EditTest, MultibyteTextMovesByWholeCharacters) {
    HWND h = focused(ES_AUTOHSCROLL, "ド1");
    press(VK_END);
    press(VK_LEFT);
    press(VK_LEFT, {VK_SHIFT});
    // Positions are bytes: "ド" takes three in UTF-8, so one Shift+Left goes from 3 to 0.
    EXPECT_EQ(selection(h), std::make_pair(DWORD{0}, DWORD{3}));
    press(VK_DELETE);
    EXPECT_EQ(textOf(h), "1");
    SendMessage(h, EM_SETSEL, 1, 2); // not a boundary of "ド" once put back
    SetWindowText(h, "ドド");
    SendMessage(h, EM_SETSEL, 1, 4);
    // Both ends fall inside a character and move back to its start: 1 becomes 0 and 4 becomes 3.
    EXPECT_EQ(selection(h), std::make_pair(DWORD{0}, DWORD{3}));
}

} // namespace
} // namespace lyra::test
