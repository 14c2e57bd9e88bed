/*
 * Does the rectangle arithmetic for a clip area kept as a list of half-open rectangles, whose
 * right and bottom edges lie outside. Empty rectangles are dropped on the way in and after each
 * cut, and an added area is first cut out of what is there. So the list stays free of overlaps and
 * contains can stop at the first hit.
 */
#include "platform/win32/gdi/Region.h"

#include <algorithm>

namespace lyra {

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Disjoint inputs give an inverted result, so it is replaced by zeros: spans 0 to 10 and 20 to
    // 30 meet at left 20, right 10.
    return isEmpty(r) ? RECT{} : r;
}

RECT unionOf(const RECT& a, const RECT& b) {
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT offsetBy(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

Region::Region(const RECT& r) {
    if (!isEmpty(r))
        rects_.push_back(r);
}

RECT Region::bounds() const {
    RECT b{};
    for (const RECT& r : rects_)
        b = unionOf(b, r);
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

void Region::intersect(const RECT& clip) {
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        const RECT i = intersection(r, clip);
        if (!isEmpty(i))
            out.push_back(i);
    }
    rects_ = std::move(out);
}

void Region::intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            const RECT i = intersection(a, b);
            if (!isEmpty(i))
                out.push_back(i);
        }
    rects_ = std::move(out);
}

// Taking {2,3,5,6} from {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and {5,3,10,6}. The
// side pieces span only the cut's rows, so they don't overlap the bands.
void Region::subtract(const RECT& cut) {
    if (isEmpty(cut))
        return;
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        const RECT i = intersection(r, cut);
        if (isEmpty(i)) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: the bands above and below the cut, and the parts
        // left and right of it.
        if (r.top < i.top)
            out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom)
            out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left)
            out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right)
            out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    rects_ = std::move(out);
}

void Region::unite(const RECT& add) {
    if (isEmpty(add))
        return;
    // Removing the new area first is what keeps the list free of overlaps.
    subtract(add);
    rects_.push_back(add);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_)
        r = offsetBy(r, dx, dy);
}

} // namespace lyra
