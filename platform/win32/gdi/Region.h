#pragma once
// A set of pixels as non-overlapping rectangles: what a device context may
// draw into. Small by design: clip areas are a window less a few children.

#include <vector>

#include "platform/win32/WinTypes.h"

namespace lyra {

bool isEmpty(const RECT& r);
RECT intersection(const RECT& a, const RECT& b);
RECT unionOf(const RECT& a, const RECT& b); // the bounding rectangle; empty sides ignored
RECT offsetBy(RECT r, int dx, int dy);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);

    const std::vector<RECT>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    RECT bounds() const;
    bool contains(int x, int y) const;

    void intersect(const RECT& r);
    void intersect(const Region& other);
    void subtract(const RECT& r);
    void unite(const RECT& r);
    void offset(int dx, int dy);

private:
    std::vector<RECT> rects_;
};

} // namespace lyra
