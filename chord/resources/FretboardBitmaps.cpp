#include "chord/resources/FretboardBitmaps.h"

#include "chord/StrumlineIds.h"
#include "chord/fretboard/Fretboard.h"

namespace strumline {
namespace {

constexpr int kBorder = 2;
constexpr int kNutWidth = 3;
constexpr int kFretWidth = 2;

// The neck as the fretboard's geometry has it: the head left of the nut,
// the wood, a fret wire at the right edge of every fret cell from 1 to 20,
// the strings at their centres, and the border round it all.
void paintNeck(DWORD* pixels, int width, int height, DWORD border) {
    auto put = [&](int x, int y, DWORD colour) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[y * width + x] = colour;
    };
    const int nutRight = Fretboard::FretSpan(0)->right;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(x, y, x <= nutRight - kNutWidth ? kNeckHead : kNeckWood);
    for (int y = 0; y < height; ++y)
        for (int x = nutRight - kNutWidth + 1; x <= nutRight; ++x)
            put(x, y, kNeckNut);
    for (int fret = 1; fret < Fretboard::kFretCount; ++fret) {
        const int right = Fretboard::FretSpan(fret)->right;
        for (int y = 0; y < height; ++y)
            for (int x = right - kFretWidth + 1; x <= right; ++x)
                put(x, y, kNeckFret);
    }
    for (int s = 0; s < kStringCount; ++s) {
        const Fretboard::Band band = *Fretboard::StringBand(s);
        const int centre = band.top + (band.bottom - band.top) / 2;
        for (int x = 0; x < width; ++x)
            put(x, centre, kNeckString);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < kBorder || y < kBorder || x >= width - kBorder || y >= height - kBorder)
                put(x, y, border);
}

void paintFocusedNeck(DWORD* pixels, int width, int height) { paintNeck(pixels, width, height, kNeckDarkBorder); }
void paintNeck(DWORD* pixels, int width, int height) { paintNeck(pixels, width, height, kNeckLightBorder); }

// The dot: a filled disc in a ring. Outside the ring the dot is black and
// the mask white, so drawing ANDs the mask and then ORs the dot.
constexpr const char* kDotRows[Fretboard::kDotSize] = {
    "..XXXXX..", //
    ".XoooooX.", //
    "XoooooooX", //
    "XoooooooX", //
    "XoooooooX", //
    "XoooooooX", //
    "XoooooooX", //
    ".XoooooX.", //
    "..XXXXX..", //
};
constexpr lyra::PaletteEntry kDotPalette[] = {{'.', 0x000000}, {'X', kDotRing}, {'o', kDotFill}};
constexpr lyra::PaletteEntry kMaskPalette[] = {{'.', 0xFFFFFF}, {'X', 0x000000}, {'o', 0x000000}};

const lyra::BitmapResource kBitmaps[] = {
    {IDB_NECK_FOCUSED, Fretboard::kWidth, Fretboard::kHeight, {}, {}, &paintFocusedNeck},
    {IDB_NECK, Fretboard::kWidth, Fretboard::kHeight, {}, {}, &paintNeck},
    {IDB_DOT, Fretboard::kDotSize, Fretboard::kDotSize, kDotRows, kDotPalette},
    {IDB_DOT_MASK, Fretboard::kDotSize, Fretboard::kDotSize, kDotRows, kMaskPalette},
};

} // namespace

std::span<const lyra::BitmapResource> FretboardBitmaps() { return kBitmaps; }

} // namespace strumline
