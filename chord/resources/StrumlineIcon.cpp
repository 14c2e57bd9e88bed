/*
 * Paints the 32 x 32 icon pixel by pixel and offers it as a one-entry resource table. The entry
 * carries paintIcon as its paint callback and leaves rows and palette empty. Later shapes
 * overwrite earlier ones, so the painting order decides what lies on top: neck, nut and frets,
 * strings, dots.
 */
#include "chord/resources/StrumlineIcon.h"

#include "framework/about/AboutIds.h"

namespace strumline {
namespace {

// A piece of fretboard: a dark neck, a nut, three frets, six strings and
// the dots of a chord.
void paintIcon(DWORD* pixels, int width, int height) {
    constexpr DWORD kBackground = 0xF0E6D2;
    constexpr DWORD kNeck = 0x6B3E1E;
    constexpr DWORD kFret = 0xC8C8C8;
    constexpr DWORD kString = 0xF2F2F2;
    constexpr DWORD kDot = 0xD02020;
    const int left = 5;
    const int right = width - 5;
    auto set = [&](int x, int y, DWORD c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[y * width + x] = c;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            set(x, y, x >= left && x < right && y >= 2 && y < height - 2 ? kNeck : kBackground);
    for (int x = left; x < right; ++x) {
        set(x, 2, kFret); // the nut
        set(x, 3, kFret);
        for (int fret = 1; fret <= 3; ++fret)
            set(x, 2 + fret * (height - 4) / 4, kFret);
    }
    for (int s = 0; s < 6; ++s) {
        // Multiplying before dividing spreads the rounding: at width 32 the strings land on x = 7,
        // 10, 13, 17, 20 and 24.
        const int x = left + 2 + s * (right - left - 5) / 5;
        for (int y = 2; y < height - 2; ++y)
            set(x, y, kString);
    }
    // The dots sit between the frets: string, fret.
    const int dots[][2] = {{1, 1}, {3, 2}, {4, 2}};
    for (const auto& d : dots) {
        const int cx = left + 2 + d[0] * (right - left - 5) / 5;
        // Half a fret space back from the fret: at 32 x 32 dot {1, 1} is centred on 10, 6, between
        // the nut and the first fret on row 9.
        const int cy = 2 + d[1] * (height - 4) / 4 - (height - 4) / 8;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dx * dx + dy * dy <= 5)
                    set(cx + dx, cy + dy, kDot);
    }
}

constexpr lyra::IconResource kIcons[] = {
    {.id = IDI_PLUGIN, .width = 32, .height = 32, .rows = {}, .palette = {}, .paint = paintIcon},
};

} // namespace

std::span<const lyra::IconResource> StrumlineIcons() { return kIcons; }

} // namespace strumline
