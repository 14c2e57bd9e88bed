// The edit control's window procedure: one switch over its messages.

#include <algorithm>
#include <cstring>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/edit/Edit.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

// The highest limit EM_LIMITTEXT can set. One more byte for a terminator still fits an int.
constexpr std::size_t kNoLimit = 0x7FFFFFFE;

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// A UTF-8 lead byte and the continuation bytes that follow it make one
// character; a stray continuation byte is a character of its own.
std::size_t nextStop(const std::string& t, std::size_t pos) {
    if (pos >= t.size())
        return t.size();
    const auto lead = static_cast<unsigned char>(t[pos]);
    // The lead byte tells the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4.
    std::size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t end = pos + 1;
    // Stops at the first byte that is no continuation, so a broken sequence does not swallow what
    // follows: E2 82 41 ends after two bytes. The result is at least pos + 1 here, which keeps the
    // loops that step by it moving.
    while (end < t.size() && end < pos + len && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80)
        ++end;
    return end;
}

// Rebuilds stops, xs and lineHeight. It must run after a change of text or font and before
// placeCaret, select or posFromX, which look positions up in these arrays.
void measure(HWND hwnd, EditState& s) {
    s.stops.clear();
    s.xs.clear();
    WindowDC dc(hwnd);
    SelectedFont font(dc, s.font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    s.lineHeight = tm.tmHeight;
    // Text is laid out by whole advances without kerning, so a prefix is as
    // wide as its characters together: one measurement per character.
    int x = 0;
    for (std::size_t pos = 0;;) {
        // Pushed before the end test, so the end of the text has an entry too and even empty text
        // has one. For the bytes 61 C3 A9, both characters 7 pixels wide, stops becomes 0, 1, 3
        // and xs 0, 7, 14.
        s.stops.push_back(pos);
        s.xs.push_back(x);
        if (pos >= s.text.size())
            break;
        const std::size_t next = nextStop(s.text, pos);
        SIZE size{};
        GetTextExtentPoint32(dc, s.text.c_str() + pos, static_cast<int>(next - pos), &size);
        x += size.cx;
        pos = next;
    }
}

std::size_t indexOf(const EditState& s, std::size_t pos) {
    // The index of the first stop at or after pos; beyond the last stop it is stops.size(), which
    // xOf cuts back to the last entry.
    return static_cast<std::size_t>(std::lower_bound(s.stops.begin(), s.stops.end(), pos) - s.stops.begin());
}
int xOf(const EditState& s, std::size_t pos) { return s.xs[std::min(indexOf(s, pos), s.xs.size() - 1)]; }

// Snaps an outside position onto a character boundary within the text.
std::size_t clampPos(const EditState& s, std::size_t pos) {
    if (pos >= s.text.size())
        return s.text.size();
    // A position inside a character goes back to its start: with stops 0, 1, 3, position 2 finds
    // stop 3 and answers 1. Going one back cannot underflow, as position 0 matches the first stop.
    return s.stops[indexOf(s, pos)] == pos ? pos : s.stops[indexOf(s, pos) - 1];
}

std::size_t posFromX(HWND hwnd, const EditState& s, int x) {
    const int rel = x - editTextOrigin(hwnd, s);
    std::size_t best = 0;
    for (std::size_t i = 0; i < s.xs.size(); ++i) {
        if (s.xs[i] <= rel)
            best = i;
        // Picks the nearer edge of the character under x, the left one on a tie. With xs 0, 7, 14,
        // a rel of 3 gives the first stop and 4 the second. Left of the text the answer is the
        // start, right of it the end.
        if (i + 1 < s.xs.size() && s.xs[i] <= rel && rel < s.xs[i + 1]) {
            best = (rel - s.xs[i] > s.xs[i + 1] - rel) ? i + 1 : i;
            break;
        }
    }
    return s.stops[best];
}

// Scrolls so that the caret is in view and moves the system caret there if the edit has the focus.
// It does not repaint; select compares scrollX before and after to learn whether that is needed.
void placeCaret(HWND hwnd, EditState& s) {
    const RECT area = editTextArea(hwnd);
    const int width = area.right - area.left;
    if (styleOf(hwnd) & ES_AUTOHSCROLL) {
        const int x = xOf(s, s.caret);
        // The last pixel column is kept for the caret. Scrolling goes a quarter of the width
        // further than needed, to show some text beyond it: with width 100 and x 150, scrollX goes
        // from 0 to 76 and the caret stands at 74.
        if (x - s.scrollX > width - 1)
            s.scrollX = x - width + 1 + width / 4;
        if (x < s.scrollX)
            s.scrollX = std::max(0, x - width / 4);
        const int textWidth = s.xs.back();
        // Takes back scrolling that would leave a gap after the text, save one pixel for the
        // caret. If the text in that example is 150 wide, 76 drops to 51 and the caret stands at
        // 99.
        s.scrollX = std::max(0, std::min(s.scrollX, std::max(0, textWidth - width + 1)));
        if (x - s.scrollX > width - 1)
            s.scrollX = x - width + 1;
    } else {
        s.scrollX = 0;
    }
    // The system caret belongs to whichever window has the focus, so an unfocused edit must not
    // move it.
    if (s.focused) {
        RECT client{};
        GetClientRect(hwnd, &client);
        SetCaretPos(editTextOrigin(hwnd, s) + xOf(s, s.caret), std::max(0, (client.bottom - s.lineHeight) / 2));
    }
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void select(HWND hwnd, EditState& s, std::size_t anchor, std::size_t caret) {
    // Both ends are snapped first, so callers may pass offsets that fall inside a character or
    // past the end.
    anchor = clampPos(s, anchor);
    caret = clampPos(s, caret);
    if (anchor == s.anchor && caret == s.caret)
        return;
    // A caret that only moves needs no repaint; a selection that changes does.
    const bool selectionChanged = !(anchor == caret && s.anchor == s.caret);
    s.anchor = anchor;
    s.caret = caret;
    // A new scroll offset shifts the whole text, so it calls for a repaint even without a
    // selection.
    const int oldScroll = s.scrollX;
    placeCaret(hwnd, s);
    if (selectionChanged || oldScroll != s.scrollX)
        redraw(hwnd);
}

// Puts new text in place of the selection, as one change: the parent hears
// EN_UPDATE and then EN_CHANGE, once. Answers whether anything changed.
bool replaceSelection(HWND hwnd, EditState& s, std::string insert, bool byUser) {
    const std::size_t from = s.selStart(), to = s.selEnd();
    if (byUser) {
        // Room is the limit less the text that will remain. With limit 10, 9 bytes of text and 2
        // selected, 7 remain and 3 may come in. Comparing first keeps the unsigned subtraction
        // from wrapping when a program has set a text longer than the limit.
        const std::size_t room = s.limit > s.text.size() - (to - from) ? s.limit - (s.text.size() - (to - from)) : 0;
        if (insert.size() > room) {
            std::size_t cut = 0;
            // Shortens the insertion at a character boundary: with room for 2 bytes, 61 C3 A9
            // keeps 61 alone and not half of the next character.
            while (cut < insert.size() && nextStop(insert, cut) <= room)
                cut = nextStop(insert, cut);
            insert.resize(cut);
            notifyParent(hwnd, EN_MAXTEXT);
            // With a selection the change still goes ahead and deletes it, even though nothing is
            // left to insert.
            if (insert.empty() && from == to)
                return false;
        }
    }
    // Leaving here keeps the undo step and spares the parent a notification about nothing.
    if (insert.empty() && from == to)
        return false;
    // Built beside the old text, so a refusal below leaves text, selection and undo as they were.
    // There the insertion is refused whole, not shortened.
    std::string next = s.text.substr(0, from) + insert + s.text.substr(to);
    if (byUser && !(styleOf(hwnd) & ES_AUTOHSCROLL)) {
        // Without automatic scrolling the text must fit the box.
        WindowDC dc(hwnd);
        SelectedFont font(dc, s.font);
        SIZE size{};
        GetTextExtentPoint32(dc, next.c_str(), static_cast<int>(next.size()), &size);
        const RECT area = editTextArea(hwnd);
        if (size.cx > area.right - area.left) {
            notifyParent(hwnd, EN_MAXTEXT);
            return false;
        }
    }
    // Saved on each change that goes through, including the one undo itself makes.
    s.undoText = s.text;
    s.undoCaret = s.caret;
    s.canUndo = true;
    s.text = std::move(next);
    s.caret = s.anchor = from + insert.size();
    s.modified = true;
    // Hands the text to the default procedure as the window's text. Called directly, because a
    // WM_SETTEXT sent to the edit would run setText, which resets the caret and the undo step.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
    // The caret's new offset is looked up in the stops, so they are rebuilt before it is placed.
    // The state is complete before the parent is told, since its handler may read the text at
    // once.
    measure(hwnd, s);
    placeCaret(hwnd, s);
    notifyParent(hwnd, EN_UPDATE);
    redraw(hwnd);
    notifyParent(hwnd, EN_CHANGE);
    return true;
}

bool onlyDigits(const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The user's own insertion: read-only edits refuse it, number edits refuse
// anything but digits; both with the standard beep.
void typeText(HWND hwnd, EditState& s, const std::string& insert) {
    const DWORD style = styleOf(hwnd);
    // One character that is no digit refuses the whole insertion, so pasting "12a" into a number
    // edit adds nothing.
    if ((style & ES_READONLY) || ((style & ES_NUMBER) && !onlyDigits(insert))) {
        MessageBeep(MB_OK);
        return;
    }
    replaceSelection(hwnd, s, insert, true);
}

void copySelection(HWND hwnd, const EditState& s) {
    const std::size_t from = s.selStart(), to = s.selEnd();
    // Password edits give nothing to the clipboard.
    if (from == to || (styleOf(hwnd) & ES_PASSWORD))
        return;
    if (!OpenClipboard(hwnd))
        return;
    EmptyClipboard();
    // CF_TEXT ends with a zero byte, hence the extra one.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, to - from + 1);
    if (block) {
        if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(bytes, s.text.data() + from, to - from);
            bytes[to - from] = '\0';
            GlobalUnlock(block);
            // Once SetClipboardData succeeds the system owns the block, so it is freed here just
            // on failure.
            if (!SetClipboardData(CF_TEXT, block))
                GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

// The clipboard's text up to its terminator, its first line break or the
// block's end, whichever comes first; control characters are dropped.
std::string clipboardLine(HWND hwnd) {
    std::string out;
    if (!OpenClipboard(hwnd))
        return out;
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
        // The block's size bounds the loop in case the data has no terminator. A tab becomes a
        // space: "ab", tab, "c", line break, "d" gives "ab c". The block stays the clipboard's and
        // is unlocked, not freed.
        const SIZE_T size = GlobalSize(block);
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            for (SIZE_T i = 0; i < size && bytes[i] != '\0' && bytes[i] != '\r' && bytes[i] != '\n'; ++i)
                if (static_cast<unsigned char>(bytes[i]) >= 0x20 || bytes[i] == '\t')
                    out.push_back(bytes[i] == '\t' ? ' ' : bytes[i]);
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return out;
}

void paste(HWND hwnd, EditState& s) {
    const std::string text = clipboardLine(hwnd);
    if (!text.empty())
        typeText(hwnd, s, text);
}

void cut(HWND hwnd, EditState& s) {
    if (s.selStart() == s.selEnd())
        return;
    if (styleOf(hwnd) & ES_READONLY) {
        copySelection(hwnd, s);
        MessageBeep(MB_OK);
        return;
    }
    // Copying comes first, because replaceSelection collapses the selection that copySelection
    // reads.
    copySelection(hwnd, s);
    replaceSelection(hwnd, s, {}, true);
}

void clearSelection(HWND hwnd, EditState& s) {
    if (styleOf(hwnd) & ES_READONLY) {
        MessageBeep(MB_OK);
        return;
    }
    replaceSelection(hwnd, s, {}, true);
}

void undo(HWND hwnd, EditState& s) {
    if (!s.canUndo)
        return;
    // Copied out, because replaceSelection overwrites the undo fields with the present text. That
    // makes a second undo bring the change back: after typing "d" behind "abc", undo gives "abc"
    // and undoing again gives "abcd".
    std::string before = s.undoText;
    const std::size_t caret = s.undoCaret;
    // Selects the whole text so that the saved one replaces it. Passing false for byUser skips the
    // limit and the box width, which must not stop an undo.
    s.anchor = 0;
    s.caret = s.text.size();
    replaceSelection(hwnd, s, std::move(before), false);
    s.caret = s.anchor = std::min(caret, s.text.size());
    placeCaret(hwnd, s);
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::size_t prevStop(const EditState& s, std::size_t pos) {
    // For a position inside a character this gives the start of that character; at 0 it stays 0.
    const std::size_t i = indexOf(s, pos);
    return i == 0 ? 0 : s.stops[i - 1];
}

// Ctrl+arrows: to the start of the previous or next word.
std::size_t wordLeft(const EditState& s, std::size_t pos) {
    // Skips the spaces before pos, then the word before them. In "one  two", 8 goes to 5 and 5
    // goes to 0.
    while (pos > 0 && isSpace(s.text[prevStop(s, pos)]))
        pos = prevStop(s, pos);
    while (pos > 0 && !isSpace(s.text[prevStop(s, pos)]))
        pos = prevStop(s, pos);
    return pos;
}
std::size_t wordRight(const EditState& s, std::size_t pos) {
    // Leaves the current word, then the spaces after it: in "one  two", 1 goes to 5.
    while (pos < s.text.size() && !isSpace(s.text[pos]))
        pos = nextStop(s.text, pos);
    while (pos < s.text.size() && isSpace(s.text[pos]))
        pos = nextStop(s.text, pos);
    return pos;
}

void keyDown(HWND hwnd, EditState& s, UINT vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool hasSel = s.selStart() != s.selEnd();
    // With Shift the anchor stays and the selection grows or shrinks; without it both ends move to
    // pos.
    auto moveTo = [&](std::size_t pos) { select(hwnd, s, shift ? s.anchor : pos, pos); };
    switch (vk) {
    case VK_LEFT:
        // A plain arrow with a selection drops it and puts the caret at its edge, without a
        // further step.
        if (!shift && hasSel && !ctrl)
            moveTo(s.selStart());
        else
            moveTo(ctrl ? wordLeft(s, s.caret) : prevStop(s, s.caret));
        break;
    case VK_RIGHT:
        if (!shift && hasSel && !ctrl)
            moveTo(s.selEnd());
        else
            moveTo(ctrl ? wordRight(s, s.caret) : nextStop(s.text, s.caret));
        break;
    case VK_HOME:
        moveTo(0);
        break;
    case VK_END:
        moveTo(s.text.size());
        break;
    case VK_DELETE:
        if (shift) {
            cut(hwnd, s);
        } else if (hasSel) {
            clearSelection(hwnd, s);
        } else if (s.caret < s.text.size()) {
            // Selects the next character by moving the anchor past it, then deletes that
            // selection. If a read-only edit refuses, setting the anchor back removes the
            // temporary selection.
            s.anchor = nextStop(s.text, s.caret);
            clearSelection(hwnd, s);
            s.anchor = s.caret;
        }
        break;
    case VK_INSERT:
        if (ctrl)
            copySelection(hwnd, s);
        else if (shift)
            paste(hwnd, s);
        break;
    default:
        break;
    }
}

void character(HWND hwnd, EditState& s, unsigned char c) {
    switch (c) {
    case 0x01: // Ctrl+A
        select(hwnd, s, 0, s.text.size());
        return;
    case 0x03: // Ctrl+C
        copySelection(hwnd, s);
        return;
    case 0x16: // Ctrl+V
        paste(hwnd, s);
        return;
    case 0x18: // Ctrl+X
        cut(hwnd, s);
        return;
    case 0x1A: // Ctrl+Z
        if (!(styleOf(hwnd) & ES_READONLY))
            undo(hwnd, s);
        return;
    case '\b':
        if (s.selStart() == s.selEnd()) {
            if (s.caret == 0)
                return;
            // As with Delete, one character is selected for the removal, and the anchor is reset
            // afterwards in case it was refused.
            s.anchor = prevStop(s, s.caret);
        }
        clearSelection(hwnd, s);
        s.anchor = s.caret;
        return;
    default:
        break;
    }
    // Drops the remaining control codes, and bytes from 0x80 up, which are not a whole UTF-8
    // character on their own.
    if (c < 0x20 || c >= 0x80)
        return;
    typeText(hwnd, s, std::string(1, static_cast<char>(c)));
}

void setText(HWND hwnd, EditState& s, LPCSTR text) {
    // Text set by the program is not held to the typing limit, and a null pointer counts as empty.
    // The undo step is dropped, as it belonged to the old text.
    s.text = text ? text : "";
    s.caret = s.anchor = 0;
    s.scrollX = 0;
    s.modified = false;
    s.canUndo = false;
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
    measure(hwnd, s);
    placeCaret(hwnd, s);
    notifyParent(hwnd, EN_UPDATE);
    redraw(hwnd);
    notifyParent(hwnd, EN_CHANGE);
}

void selectWordAt(HWND hwnd, EditState& s, std::size_t pos) {
    if (s.text.empty())
        return;
    // A click past the end counts as one on the last character.
    std::size_t at = std::min(pos, prevStop(s, s.text.size()));
    const bool space = isSpace(s.text[at]);
    std::size_t from = at, to = nextStop(s.text, at);
    // Grows both ways over characters of the same kind, spaces or non-spaces. In "one  two",
    // position 4 selects the two spaces, 3 to 5, and position 8 selects "two", 5 to 8.
    while (from > 0 && isSpace(s.text[prevStop(s, from)]) == space)
        from = prevStop(s, from);
    while (to < s.text.size() && isSpace(s.text[to]) == space)
        to = nextStop(s.text, to);
    select(hwnd, s, from, to);
}

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState* s = controlState<EditState>(hwnd);
    // Before WM_NCCREATE and after WM_NCDESTROY there is no state to work on.
    if (!s && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        s = attachControlState(hwnd, std::make_unique<EditState>());
        DefWindowProc(hwnd, message, wParam, lParam);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name may be a resource number instead of a pointer and must not be read as text
        // then. The text is stored without notifying the parent.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s->text = cs->lpszName;
        // Fills the stops even for empty text, so the messages that follow can look positions up.
        measure(hwnd, *s);
        return TRUE;
    }
    case WM_NCDESTROY:
        destroyControlState<EditState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Letters and arrow keys come to the edit, while Tab, Return and Escape stay with the
        // dialog because neither DLGC_WANTTAB nor DLGC_WANTMESSAGE is set.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        measure(hwnd, *s);
        if (s->focused) {
            // A caret as tall as the new font's line.
            CreateCaret(hwnd, nullptr, 1, s->lineHeight);
            ShowCaret(hwnd);
        }
        placeCaret(hwnd, *s);
        if (lParam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        setText(hwnd, *s, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copyWindowText(s->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s->text.size());
    case WM_SIZE:
        placeCaret(hwnd, *s);
        redraw(hwnd);
        return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
        redraw(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintEdit(hwnd, *s, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        // The flag and the caret must both be there before placeCaret, which sets the position of
        // a focused edit's caret. A new caret is hidden until ShowCaret.
        s->focused = true;
        CreateCaret(hwnd, nullptr, 1, s->lineHeight);
        placeCaret(hwnd, *s);
        ShowCaret(hwnd);
        redraw(hwnd);
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        DestroyCaret();
        redraw(hwnd);
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, *s, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        character(hwnd, *s, static_cast<unsigned char>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        // SetFocus delivers WM_SETFOCUS before it returns, so the caret exists by the time select
        // moves it.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        const std::size_t pos = posFromX(hwnd, *s, GET_X_LPARAM(lParam));
        select(hwnd, *s, (wParam & MK_SHIFT) ? s->anchor : pos, pos);
        s->tracking = true;
        // The capture keeps mouse moves coming while the pointer is outside, where select scrolls
        // the text as the caret passes the edge.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->tracking)
            select(hwnd, *s, s->anchor, posFromX(hwnd, *s, GET_X_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this window.
            s->tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s->tracking = false;
        return 0;
    case WM_LBUTTONDBLCLK:
        selectWordAt(hwnd, *s, posFromX(hwnd, *s, GET_X_LPARAM(lParam)));
        return 0;
    case WM_CUT:
        cut(hwnd, *s);
        return 0;
    case WM_COPY:
        copySelection(hwnd, *s);
        return 0;
    case WM_PASTE:
        paste(hwnd, *s);
        return 0;
    case WM_CLEAR:
        clearSelection(hwnd, *s);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        undo(hwnd, *s);
        // An undo can itself be undone, so the flag stays set and this also tells whether there
        // was a step to take.
        return s->canUndo;
    case EM_CANUNDO:
        return s->canUndo;
    case EM_EMPTYUNDOBUFFER:
        s->canUndo = false;
        return 0;
    case EM_GETSEL: {
        const auto from = static_cast<DWORD>(s->selStart()), to = static_cast<DWORD>(s->selEnd());
        if (auto* p = reinterpret_cast<DWORD*>(wParam))
            *p = from;
        if (auto* p = reinterpret_cast<DWORD*>(lParam))
            *p = to;
        // The packed answer holds 16 bits for each end, so larger offsets are capped at 65535. The
        // pointers, either of which may be null, receive them in full.
        return static_cast<LRESULT>(
            MAKELONG(static_cast<WORD>(std::min<DWORD>(from, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(to, 0xFFFF))));
    }
    case EM_SETSEL: {
        // Read as int so that -1 is recognised. A start of -1 drops the selection and keeps the
        // caret; an end of -1 means the end of the text, so 0 and -1 select everything.
        const auto start = static_cast<long long>(static_cast<int>(wParam));
        const auto end = static_cast<long long>(static_cast<int>(lParam));
        if (start < 0) {
            select(hwnd, *s, s->caret, s->caret);
            return 0;
        }
        const std::size_t size = s->text.size();
        const std::size_t a = std::min<std::size_t>(static_cast<std::size_t>(start), size);
        const std::size_t c = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
        select(hwnd, *s, a, c);
        return 0;
    }
    case EM_REPLACESEL:
        // Goes past typeText, so the read-only and digit rules do not apply, while the limit and
        // the box width do.
        replaceSelection(hwnd, *s, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", true);
        return 0;
    case EM_SCROLLCARET:
        placeCaret(hwnd, *s);
        redraw(hwnd);
        return TRUE;
    case EM_LIMITTEXT:
        // Text already longer than the new limit is not cut.
        s->limit = wParam == 0 ? kNoLimit : std::min<std::size_t>(wParam, kNoLimit);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s->limit);
    case EM_SETREADONLY: {
        const DWORD style = styleOf(hwnd);
        SetWindowLongPtr(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        redraw(hwnd);
        return TRUE;
    }
    case EM_GETMODIFY:
        return s->modified;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return 1;
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = editTextArea(hwnd);
        return 0;
    case EM_POSFROMCHAR: {
        if (wParam > s->text.size())
            return -1;
        RECT client{};
        GetClientRect(hwnd, &client);
        const int x = editTextOrigin(hwnd, *s) + xOf(*s, clampPos(*s, wParam));
        const int y = std::max(0, static_cast<int>((client.bottom - s->lineHeight) / 2));
        // In a scrolled edit x can be negative and is to be read back as a signed 16-bit value:
        // with scrollX 20, offset 0 lies at 1 - 20 = -19, stored as 0xFFED.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    case EM_CHARFROMPOS:
        return static_cast<LRESULT>(posFromX(hwnd, *s, GET_X_LPARAM(lParam)));
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

ATOM registerEditClass() {
    WNDCLASS wc{};
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and a double click could not select a
    // word.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = editProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = "Edit";
    return registerSystemClass(wc);
}

} // namespace lyra
