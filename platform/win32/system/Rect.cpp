// The rectangle helpers.

#include <algorithm>

#include "platform/win32/WinUser.h"

// The edges are stored as given; a right edge left of the left one is not swapped, and IsRectEmpty
// then calls the rectangle empty.
BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
    if (!to || !from)
        return FALSE;
    *to = *from;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

// Compares edges, not areas: two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The right and bottom edges lie outside, so a point on the border between two adjoining
// rectangles belongs to just one.
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// Negative amounts shrink and may cross the edges: 0 to 10 with dx -6 becomes 6 to 4, which is
// empty.
BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
    if (!out || !a || !b)
        return FALSE;
    // Worked out in a local first, so out may be a or b itself. Rectangles that only touch give an
    // empty result.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
    if (!out || !a || !b)
        return FALSE;
    // An empty rectangle is left out, so its position does not stretch the union.
    if (IsRectEmpty(a))
        *out = *b;
    else if (IsRectEmpty(b))
        *out = *a;
    else
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return !IsRectEmpty(out);
}

BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b) {
    if (!out || !a || !b)
        return FALSE;
    *out = *a;
    // Taking {5,-1,20,11} from {0,0,10,10} overlaps in {5,0,10,10}: full height and flush right,
    // so the right edge moves to 5. A full-height strip in the middle leaves a unchanged.
    RECT i{};
    if (!IntersectRect(&i, a, b))
        return !IsRectEmpty(out);
    // Only a cut across a whole side leaves a rectangle.
    if (i.top == a->top && i.bottom == a->bottom) {
        if (i.left == a->left)
            out->left = i.right;
        else if (i.right == a->right)
            out->right = i.left;
    } else if (i.left == a->left && i.right == a->right) {
        if (i.top == a->top)
            out->top = i.bottom;
        else if (i.bottom == a->bottom)
            out->bottom = i.top;
    }
    return !IsRectEmpty(out);
}

// Rounds to nearest, halves away from zero, with a 64-bit product: MulDiv(-7, 1, 2) adds 1 to 7,
// divides 8 by 2 and answers -4. The -1 for a zero denominator can also be a real result.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = (denominator < 0 ? -static_cast<long long>(denominator) : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude = (product < 0 ? -product : product) + half;
    const long long quotient = magnitude / (denominator < 0 ? -static_cast<long long>(denominator) : denominator);
    return static_cast<int>(negative ? -quotient : quotient);
}
