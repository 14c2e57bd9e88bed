// The message box icons, drawn by code.

#include "platform/win32/controls/msgbox/MessageBox.h"

namespace lyra {

namespace {

// Draws a shape with a pen and brush of its own, restoring the DC's.
template <class Shape>
void withPenAndBrush(HDC dc, COLORREF pen, COLORREF brush, Shape shape) {
    // The pen draws the shape's outline and the brush fills it.
    HPEN p = CreatePen(PS_SOLID, 1, pen);
    HBRUSH b = CreateSolidBrush(brush);
    HGDIOBJ oldPen = SelectObject(dc, p);
    HGDIOBJ oldBrush = SelectObject(dc, b);
    shape();
    // The old objects go back in first, because a pen or brush must not be deleted while a DC
    // still has it selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(b);
    DeleteObject(p);
}

void drawGlyph(HDC dc, int x, int y, const char* glyph, COLORREF color) {
    // A negative height asks for characters 24 units tall, not counting the internal leading that
    // a positive height would include.
    HFONT font = CreateFont(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ old = SelectObject(dc, font);
    // An opaque background would paint a box behind the glyph, over the disc already drawn.
    SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, color);
    RECT r{x, y + 1, x + 32, y + 32};
    DrawText(dc, glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SelectObject(dc, old);
    DeleteObject(font);
}

void thickLine(HDC dc, POINT a, POINT b, COLORREF color, int width) {
    HPEN p = CreatePen(PS_SOLID, width, color);
    HGDIOBJ old = SelectObject(dc, p);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    SelectObject(dc, old);
    DeleteObject(p);
}

} // namespace

void drawMessageBoxIcon(HDC dc, int x, int y, UINT icon) {
    // The mask drops the button and default-button bits, so a whole message box type can be
    // passed, as WM_DRAWITEM does.
    switch (icon & MB_ICONMASK) {
    case MB_ICONHAND:
        withPenAndBrush(dc, RGB(128, 0, 0), RGB(255, 0, 0), [&] { Ellipse(dc, x + 1, y + 1, x + 31, y + 31); });
        // Both strokes run between offsets 10 and 21, which centres the cross in a disc covering
        // offsets 1 to 30.
        thickLine(dc, POINT{x + 10, y + 10}, POINT{x + 21, y + 21}, RGB(255, 255, 255), 3);
        thickLine(dc, POINT{x + 21, y + 10}, POINT{x + 10, y + 21}, RGB(255, 255, 255), 3);
        break;
    case MB_ICONEXCLAMATION: {
        const POINT triangle[] = {{x + 16, y + 1}, {x + 31, y + 29}, {x + 1, y + 29}};
        withPenAndBrush(dc, RGB(0, 0, 0), RGB(255, 255, 0), [&] { Polygon(dc, triangle, 3); });
        withPenAndBrush(dc, RGB(0, 0, 0), RGB(0, 0, 0), [&] {
            // Rectangle leaves out its right and bottom edges: the bar covers columns 15 to 17 and
            // rows 9 to 20, and two yellow rows separate it from the dot.
            Rectangle(dc, x + 15, y + 9, x + 18, y + 21);
            Rectangle(dc, x + 15, y + 23, x + 18, y + 26);
        });
        break;
    }
    case MB_ICONQUESTION:
        withPenAndBrush(dc, RGB(0, 0, 128), RGB(255, 255, 255), [&] { Ellipse(dc, x + 1, y + 1, x + 31, y + 31); });
        drawGlyph(dc, x, y, "?", RGB(0, 0, 255));
        break;
    case MB_ICONASTERISK:
        withPenAndBrush(dc, RGB(0, 0, 128), RGB(255, 255, 255), [&] { Ellipse(dc, x + 1, y + 1, x + 31, y + 31); });
        drawGlyph(dc, x, y, "i", RGB(0, 0, 255));
        break;
    // A type without icon bits, or with unknown ones, draws nothing.
    default:
        break;
    }
}

} // namespace lyra
