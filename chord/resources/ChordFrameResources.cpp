/*
 * Draws the chord frame's toolbar picture in code and pairs it with the toolbar's command list.
 * PaintToolbar first fills the whole strip with the face colour, then draws three images side by
 * side, each through a Canvas whose left offset turns image coordinates into strip coordinates.
 * The images must stand in the order of the commands.
 */
#include "chord/resources/ChordFrameResources.h"

#include "chord/StrumlineIds.h"

namespace strumline {
namespace {

// The 0 is the separator and has no image, so these four entries go with three images.
constexpr UINT kToolbarCommands[] = {ID_OPEN_USER_CHORDS, ID_SAVE_USER_CHORDS, 0, ID_RECORD_CHORD};
constexpr lyra::ToolbarResource kToolbars[] = {
    {IDR_CHORD_TOOLBAR, kToolbarImageWidth, kToolbarImageHeight, kToolbarCommands}};

// The toolbar's face: pixels of this colour are drawn as the button face.
constexpr DWORD kFace = 0xC0C0C0;
constexpr DWORD kOutline = 0x000000;
constexpr DWORD kFolder = 0xF0D060;
constexpr DWORD kFolderShade = 0xB08820;
constexpr DWORD kDisk = 0x2840A0;
constexpr DWORD kLabel = 0xFFFFFF;
constexpr DWORD kShutter = 0x909090;
constexpr DWORD kRecord = 0xE02020;
constexpr DWORD kRecordRim = 0x801010;

// One image's cell within the strip. It borrows the pixel buffer, which must outlive it.
class Canvas {
public:
    Canvas(DWORD* pixels, int width, int height, int left) : p_(pixels), w_(width), h_(height), left_(left) {}
    // Points outside the cell are dropped, so a shape cannot spill into its neighbour: in the
    // second image x = 16 would land on column 32, the start of the third.
    void Set(int x, int y, DWORD c) {
        if (x >= 0 && x < kToolbarImageWidth && y >= 0 && y < h_ && left_ + x < w_)
            p_[y * w_ + left_ + x] = c;
    }
    // Inclusive corners.
    void Fill(int x0, int y0, int x1, int y1, DWORD c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, c);
    }
    void Frame(int x0, int y0, int x1, int y1, DWORD c) {
        for (int x = x0; x <= x1; ++x) {
            Set(x, y0, c);
            Set(x, y1, c);
        }
        for (int y = y0; y <= y1; ++y) {
            Set(x0, y, c);
            Set(x1, y, c);
        }
    }

private:
    DWORD* p_;
    int w_, h_, left_;
};

// Open: a folder with its tab, the front flap shaded.
void PaintOpen(Canvas& c) {
    c.Fill(2, 3, 6, 4, kFolder);
    c.Frame(1, 2, 7, 4, kOutline);
    c.Fill(2, 5, 13, 12, kFolder);
    // Later shapes overwrite earlier ones, so the shade replaces rows 9 to 12 of the folder colour
    // and must follow it.
    c.Fill(2, 9, 13, 12, kFolderShade);
    c.Frame(1, 4, 14, 13, kOutline);
}

// Save: a disk with its label and shutter.
void PaintSave(Canvas& c) {
    c.Fill(1, 1, 14, 13, kDisk);
    c.Frame(1, 1, 14, 13, kOutline);
    c.Fill(4, 2, 11, 6, kLabel);
    c.Fill(5, 9, 11, 13, kShutter);
    // Cuts a slot into the shutter, so it has to come after it.
    c.Fill(9, 10, 10, 12, kDisk);
}

// Record chord: a red disc with a darker rim.
void PaintRecord(Canvas& c) {
    constexpr int cx = 7, cy = 7;
    for (int y = 0; y < kToolbarImageHeight; ++y)
        for (int x = 0; x < kToolbarImageWidth; ++x) {
            // Squared distance from the centre, which avoids a root: (11, 7) gives 16 and is disc,
            // (12, 7) gives 25 and is rim, (13, 7) gives 36 and keeps the face colour.
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d <= 20)
                c.Set(x, y, kRecord);
            else if (d <= 30)
                c.Set(x, y, kRecordRim);
        }
}

void PaintToolbar(DWORD* pixels, int width, int height) {
    for (int i = 0; i < width * height; ++i)
        pixels[i] = kFace;
    Canvas open(pixels, width, height, 0 * kToolbarImageWidth);
    PaintOpen(open);
    Canvas save(pixels, width, height, 1 * kToolbarImageWidth);
    PaintSave(save);
    Canvas record(pixels, width, height, 2 * kToolbarImageWidth);
    PaintRecord(record);
}

// The width must cover every image PaintToolbar places, since Canvas drops whatever falls beyond
// it.
constexpr lyra::BitmapResource kBitmaps[] = {
    {IDR_CHORD_TOOLBAR, 3 * kToolbarImageWidth, kToolbarImageHeight, {}, {}, PaintToolbar}};

} // namespace

lyra::PageOwnResources ChordFrameResources() { return {.toolbars = kToolbars, .bitmaps = kBitmaps}; }

} // namespace strumline
