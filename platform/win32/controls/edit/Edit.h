#pragma once
// The single-line edit control ("Edit"): UTF-8 text with a caret and a
// selection, typed, pasted and cut through the clipboard.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/WinUser.h"

namespace lyra {

struct EditState {
    std::string text;
    std::size_t caret = 0; // byte offset; the selection runs from anchor to caret
    std::size_t anchor = 0;
    std::size_t limit = 30000; // bytes the user may type
    int scrollX = 0;           // pixels of text hidden on the left
    HFONT font = nullptr;
    bool focused = false;
    bool tracking = false; // the left button selects
    bool modified = false;
    // One step of undo: the text and caret before the last change.
    bool canUndo = false;
    std::string undoText;
    std::size_t undoCaret = 0;
    // Where each character starts (byte offsets, with text.size() last) and
    // the pixel x of each of them from the text's start.
    std::vector<std::size_t> stops;
    std::vector<int> xs;
    int lineHeight = 0;

    std::size_t selStart() const { return caret < anchor ? caret : anchor; }
    std::size_t selEnd() const { return caret < anchor ? anchor : caret; }
};

ATOM registerEditClass();

// Painting (EditPaint.cpp).
RECT editTextArea(HWND hwnd);
int editTextOrigin(HWND hwnd, const EditState& s); // x of the text's start in client coordinates
void paintEdit(HWND hwnd, EditState& s, HDC dc);

} // namespace lyra
