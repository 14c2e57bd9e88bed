#include "bend/resources/SlurlineIcon.h"

#include "framework/about/AboutIds.h"

namespace slurline {
namespace {

// A bend curve rising from the centre line and settling, on a grid.
void paintIcon(DWORD* pixels, int width, int height) {
    constexpr DWORD kBackground = 0x102040;
    constexpr DWORD kGrid = 0x304870;
    constexpr DWORD kCentre = 0x6080B0;
    constexpr DWORD kCurve = 0x40E0A0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = (x % 8 == 0 || y % 8 == 0) ? kGrid : kBackground;
    const int centre = height * 3 / 4;
    for (int x = 0; x < width; ++x)
        pixels[centre * width + x] = kCentre;
    // A quarter sine up to the top third, then flat: drawn as a thick line of
    // integer steps.
    const int top = height / 4;
    int previous = centre;
    for (int x = 0; x < width; ++x) {
        const int rise = x < width / 2 ? (centre - top) * x * (width - x) / (width * width / 4) : centre - top;
        const int y = centre - rise;
        const int from = y < previous ? y : previous;
        const int to = y < previous ? previous : y;
        for (int yy = from - 1; yy <= to + 1; ++yy)
            if (yy >= 0 && yy < height)
                pixels[yy * width + x] = kCurve;
        previous = y;
    }
}

constexpr lyra::IconResource kIcons[] = {
    {.id = IDI_PLUGIN, .width = 32, .height = 32, .rows = {}, .palette = {}, .paint = paintIcon},
};

} // namespace

std::span<const lyra::IconResource> SlurlineIcons() { return kIcons; }

} // namespace slurline
