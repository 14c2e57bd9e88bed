// Fonts and text: CreateFont, TextOut, DrawText, metrics, DrawState.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/gdi/Raster.h"
#include "platform/win32/text/FontInstance.h"
#include "platform/win32/text/Utf8.h"

using lyra::DeviceContext;
using lyra::FontInstance;
using lyra::Surface;

namespace {

std::shared_ptr<FontInstance> fontOfDc(DeviceContext* d) {
    if (!d->state().font)
        return nullptr;
    return lyra::fontOf(*d->state().font);
}

// A negative count means NUL-terminated text. Otherwise count is an upper limit in bytes, not
// characters, and an earlier NUL still ends the text. Null text gives an empty view.
std::string_view textOf(LPCSTR text, int count) {
    if (!text)
        return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, strnlen(text, static_cast<std::size_t>(count)));
}

// The plain sum of the advances, without kerning. drawRun moves its pen by the same advances, so
// measured and drawn widths agree.
int runWidth(FontInstance& font, const std::u32string& run) {
    int w = 0;
    for (char32_t c : run)
        w += font.advance(c);
    return w;
}

// Mixes each channel linearly: 100 under 200 at alpha 128 gives 100 + 100 * 128 / 255 = 150. The
// two early exits leave fully clear and fully covered pixels exact.
void blend(DWORD& d, DWORD color, int alpha) {
    if (alpha <= 0)
        return;
    if (alpha >= 255) {
        d = color;
        return;
    }
    auto mix = [&](int shift) {
        const int dc = static_cast<int>((d >> shift) & 0xFF), sc = static_cast<int>((color >> shift) & 0xFF);
        return static_cast<DWORD>(dc + (sc - dc) * alpha / 255) << shift;
    };
    d = mix(16) | mix(8) | mix(0);
}

// Draws one run with its top-left at (x, y) in logical coordinates; answers
// its width. extraClip further limits it (surface coordinates).
int drawRun(DeviceContext* d, FontInstance& font, int x, int y, const std::u32string& run, const RECT* extraClip,
            int underlineIndex = -1, bool underlinesOnly = false) {
    Surface* s = d->target();
    if (!s)
        return 0;
    lyra::Region clip = d->clip();
    if (extraClip)
        clip.intersect(*extraClip);
    const int width = runWidth(font, run);
    const POINT o = d->toSurface(x, y);
    const DWORD ink = lyra::toPixel(d->state().textColor);
    // The background of the whole run goes down before the first glyph; filled cell by cell it
    // would cut off parts of a glyph that reach into the next cell.
    if (d->state().bkMode == OPAQUE && !underlinesOnly)
        lyra::raster::fillRect(*s, clip, RECT{o.x, o.y, o.x + width, o.y + font.height()},
                               lyra::raster::Paint{lyra::toPixel(d->state().bkColor), nullptr});
    int pen = o.x;
    const int baseline = o.y + font.ascent();
    for (std::size_t i = 0; i < run.size(); ++i) {
        const lyra::Glyph& g = font.glyph(run[i]);
        if (!underlinesOnly) {
            for (int gy = 0; gy < g.height; ++gy) {
                const int py = baseline - g.top + gy;
                for (int gx = 0; gx < g.width; ++gx) {
                    const int px = pen + g.left + gx;
                    const BYTE a = g.coverage[static_cast<std::size_t>(gy * g.width + gx)];
                    // Glyphs can reach outside their cell and the surface, so both tests must pass
                    // before row() is indexed.
                    if (a && s->contains(px, py) && clip.contains(px, py))
                        blend(s->row(py)[px], ink, a);
                }
            }
        }
        // A mnemonic's line is as wide as its character's advance; in an underlined font the
        // pieces join into one line. An underlineIndex of -1 matches no character.
        if (font.underline() || static_cast<int>(i) == underlineIndex)
            lyra::raster::fillRect(*s, clip, RECT{pen, baseline + 1, pen + g.advance, baseline + 2},
                                   lyra::raster::Paint{ink, nullptr});
        // Advances even when only underlines are drawn, otherwise the mark would land under the
        // wrong character.
        pen += g.advance;
    }
    s->markDirty(RECT{o.x, o.y, o.x + width, o.y + font.height()});
    return width;
}

// A DrawText line: its characters and the index of the mnemonic to underline.
struct Line {
    std::u32string text;
    int underline = -1;
    int width = 0;
};

// Japanese text (kana, kanji, full-width forms) may break between any two
// characters, except before closing punctuation and the long vowel mark.
bool isWide(char32_t c) {
    // The ranges start at CJK punctuation, kana and ideographs, then compatibility ideographs,
    // then full-width and half-width forms. Hangul syllables lie outside them and break only at
    // spaces.
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
// One wide neighbour is enough: a line may break between "A" and a kanji, but not between "A" and
// "B".
bool breaksBetween(char32_t before, char32_t after) {
    if (!isWide(before) && !isWide(after))
        return false;
    if (before == U' ' || after == U' ')
        return false; // a space is broken at itself
    constexpr char32_t kNoBreakBefore[] = {U'、', U'。', U'，', U'．', U'）', U'」', U'』', U'ー', U'・', U'？', U'！'};
    for (char32_t c : kNoBreakBefore)
        if (after == c)
            return false;
    return true;
}

// Works in three passes: split at line breaks while resolving prefixes and tabs, wrap if asked,
// then measure. The result has at least one line, even for empty text, so DrawText reports one
// line's height for it.
std::vector<Line> layoutText(FontInstance& font, std::string_view text, UINT format, int maxWidth) {
    const std::u32string all = lyra::decodeUtf8(text);
    std::vector<Line> lines(1);
    const bool prefix = !(format & DT_NOPREFIX);
    const bool single = (format & DT_SINGLELINE) != 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        char32_t c = all[i];
        // "Save && E&xit" becomes "Save & Exit" with underline 8, the index of the x once the
        // prefixes are gone. Only the first mnemonic of a line is kept, and a lone & at the very
        // end vanishes.
        if (prefix && c == U'&') {
            if (i + 1 < all.size() && all[i + 1] == U'&') {
                ++i;
            } else {
                if (i + 1 < all.size() && lines.back().underline < 0)
                    lines.back().underline = static_cast<int>(lines.back().text.size());
                continue;
            }
        }
        if (c == U'\r' || c == U'\n') {
            // On a single line the break characters are dropped and no space takes their place.
            if (single)
                continue;
            // CR LF counts as one break, a lone CR or LF as one each. A break at the end of the
            // text leaves an empty last line.
            if (c == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        if (c == U'\t' && (format & DT_EXPANDTABS)) {
            // Tab stops lie 8 average widths apart, and the gap is filled with whole spaces,
            // rounded up. With average width 6, a 5 pixel space and the line at 20, the stop is
            // 48, the gap 28 takes 6 spaces, and the text goes on at 50.
            const int tab = 8 * std::max(font.averageWidth(), 1);
            const int now = runWidth(font, lines.back().text);
            const int spaces =
                std::max(1, (tab - now % tab + font.advance(U' ') - 1) / std::max(font.advance(U' '), 1));
            lines.back().text.append(static_cast<std::size_t>(spaces), U' ');
            continue;
        }
        lines.back().text.push_back(c);
    }
    // A box without positive width leaves the lines as they are.
    if ((format & DT_WORDBREAK) && !single && maxWidth > 0) {
        std::vector<Line> wrapped;
        for (Line& l : lines) {
            std::u32string rest = l.text;
            int underline = l.underline;
            // Each round removes at least one character from rest: a cut at a space also drops
            // that space, and a cut between characters lies at index 1 or later. That is what
            // makes the loop end.
            for (;;) {
                if (runWidth(font, rest) <= maxWidth) {
                    wrapped.push_back(Line{rest, underline, 0});
                    break;
                }
                // Break at the last space that keeps the line inside the
                // width (the space goes), or between two characters where
                // one is Japanese (both stay).
                std::size_t cut = std::u32string::npos;
                std::size_t skip = 1;
                int w = 0;
                for (std::size_t k = 0; k < rest.size(); ++k) {
                    // Checked before this character's width is added, because only the characters
                    // before the cut have to fit.
                    if (k > 0 && breaksBetween(rest[k - 1], rest[k])) {
                        cut = k;
                        skip = 0;
                    }
                    w += font.advance(rest[k]);
                    if (w > maxWidth)
                        break;
                    if (rest[k] == U' ') {
                        cut = k;
                        skip = 1;
                    }
                }
                // Nothing fits, so the first word hangs over the edge whole: with room for five
                // characters, "abcdefgh ij" gives "abcdefgh" and "ij". If there is no space
                // either, the remainder stays one line.
                if (cut == std::u32string::npos) {
                    skip = 1;
                    cut = rest.find(U' ');
                    if (cut == std::u32string::npos) {
                        wrapped.push_back(Line{rest, underline, 0});
                        break;
                    }
                }
                // The mnemonic follows its character. With cut 5, skip 1 and underline 8, this
                // line gets -1 and the rest starts with 8 - 6 = 2. A mark on the dropped space
                // itself is lost.
                wrapped.push_back(Line{rest.substr(0, cut), underline < static_cast<int>(cut) ? underline : -1, 0});
                const int next = static_cast<int>(cut + skip);
                underline = underline >= next ? underline - next : -1;
                rest = rest.substr(cut + skip);
            }
        }
        lines = std::move(wrapped);
    }
    // Measured only now, since wrapping creates its lines with width 0.
    for (Line& l : lines)
        l.width = runWidth(font, l.text);
    return lines;
}

} // namespace

// ---- fonts ----------------------------------------------------------------------------------

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font)
        return nullptr;
    // Only the LOGFONT is recorded; no face is matched or opened at this point. The forced
    // terminator below guards against a caller that filled the whole name array.
    lyra::FontData data{*font, nullptr};
    data.logFont.lfFaceName[sizeof data.logFont.lfFaceName - 1] = 0;
    return static_cast<HFONT>(lyra::addGdiObject(lyra::GdiObject{std::move(data)}));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // lf starts zeroed and the last byte is not written, so a long name is cut but still
    // terminated. A null name stays empty, and the character set then decides the face.
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC tm) {
    DeviceContext* d = lyra::deviceContext(dc);
    if (!d || !tm)
        return FALSE;
    auto font = fontOfDc(d);
    if (!font)
        return FALSE;
    *tm = TEXTMETRIC{};
    tm->tmHeight = font->height();
    tm->tmAscent = font->ascent();
    tm->tmDescent = font->descent();
    tm->tmInternalLeading = font->internalLeading();
    tm->tmAveCharWidth = font->averageWidth();
    tm->tmMaxCharWidth = font->maxWidth();
    // weight() reports FW_NORMAL for a font created with weight 0, whereas italic, underline and
    // character set below are given back as requested.
    tm->tmWeight = font->weight();
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0x7E;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = font->logFont().lfItalic;
    tm->tmUnderlined = font->logFont().lfUnderline;
    tm->tmPitchAndFamily = font->logFont().lfPitchAndFamily | 0x06; // TMPF_VECTOR | TMPF_TRUETYPE
    tm->tmCharSet = font->logFont().lfCharSet;
    return TRUE;
}

// Gives the family actually opened, not the requested name. For "Liberation Sans" a null buffer
// answers 16, terminator included; a buffer of 8 receives "Liberat" and answers 7, terminator not
// included.
int GetTextFace(HDC dc, int size, LPSTR name) {
    DeviceContext* d = lyra::deviceContext(dc);
    auto font = d ? fontOfDc(d) : nullptr;
    if (!font)
        return 0;
    const std::string& family = font->familyName();
    if (!name)
        return static_cast<int>(family.size()) + 1;
    if (size <= 0)
        return 0;
    const std::size_t n = std::min(family.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(name, family.data(), n);
    name[n] = 0;
    return static_cast<int>(n);
}

// ---- text --------------------------------------------------------------------------------------

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size) {
    DeviceContext* d = lyra::deviceContext(dc);
    auto font = d ? fontOfDc(d) : nullptr;
    if (!font || !size)
        return FALSE;
    // Line breaks and tabs are not interpreted here: as control characters they add no width, and
    // the height is one line's even for empty text.
    const std::u32string run = lyra::decodeUtf8(textOf(text, count));
    *size = SIZE{runWidth(*font, run), font->height()};
    return TRUE;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT*) {
    DeviceContext* d = lyra::deviceContext(dc);
    auto font = d ? fontOfDc(d) : nullptr;
    if (!font)
        return FALSE;
    // Filled before the text, which would otherwise be covered. This fill does not depend on the
    // background mode.
    if (rect && (options & ETO_OPAQUE)) {
        HBRUSH brush = CreateSolidBrush(d->state().bkColor);
        FillRect(dc, rect, brush);
        DeleteObject(brush);
    }
    const std::u32string run = lyra::decodeUtf8(textOf(text, static_cast<int>(count)));
    const UINT align = d->state().textAlign;
    // With TA_UPDATECP the current position replaces the x and y passed in, so this has to come
    // before the alignment shifts them.
    if (align & TA_UPDATECP) {
        x = d->state().position.x;
        y = d->state().position.y;
    }
    const int width = runWidth(*font, run);
    // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so the larger value
    // is compared in full first; tested the other way round, centred text would be taken for
    // right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (align & TA_RIGHT)
        x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= font->ascent();
    else if (align & TA_BOTTOM)
        y -= font->height();
    RECT clip{};
    if (rect && (options & ETO_CLIPPED))
        clip = d->toSurface(*rect);
    drawRun(d, *font, x, y, run, rect && (options & ETO_CLIPPED) ? &clip : nullptr);
    if (align & TA_UPDATECP)
        d->state().position.x += width;
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    // Resolves the length here because ExtTextOut takes it unsigned, so a count of -1 could not be
    // handed on as it is.
    const std::string_view t = textOf(text, count);
    return ExtTextOut(dc, x, y, 0, nullptr, t.data(), static_cast<UINT>(t.size()), nullptr);
}

int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* d = lyra::deviceContext(dc);
    auto font = d ? fontOfDc(d) : nullptr;
    if (!font || !rect)
        return 0;
    // In 64 bits: any rectangle a caller passes has a width and a middle.
    const int boxWidth =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect->right} - rect->left, INT_MIN, INT_MAX));
    const std::vector<Line> lines = layoutText(*font, textOf(text, count), format, boxWidth);
    const int lineHeight = font->height();
    const int total = lineHeight * static_cast<int>(lines.size());
    // Measures without drawing: left and top stay, right and bottom are moved to enclose the text.
    // When wrapping, the incoming width is still the limit, so the caller has to set it
    // beforehand.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    // Vertical placement applies to single-line text only; other text starts at the top. A 16
    // pixel line in a box from 0 to 20 starts at (20 - 16) / 2 = 2.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = static_cast<int>(rect->top + (std::int64_t{rect->bottom} - rect->top - lineHeight) / 2);
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    RECT clip{};
    const bool clipped = !(format & DT_NOCLIP);
    if (clipped)
        clip = d->toSurface(*rect);
    const bool hidePrefix = (format & DT_HIDEPREFIX) != 0;
    for (const Line& l : lines) {
        std::u32string shown = l.text;
        int width = l.width;
        if ((format & DT_END_ELLIPSIS) && width > boxWidth) {
            const std::u32string dots = U"...";
            // Takes characters off the end until the rest and the dots fit. In a box narrower than
            // the dots, the dots alone remain and may stick out.
            while (!shown.empty() && runWidth(*font, shown) + runWidth(*font, dots) > boxWidth)
                shown.pop_back();
            shown += dots;
            width = runWidth(*font, shown);
        }
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (boxWidth - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        drawRun(d, *font, x, y, shown, clipped ? &clip : nullptr, hidePrefix ? -1 : l.underline,
                (format & DT_PREFIXONLY) != 0);
        y += lineHeight;
    }
    return total;
}

// ---- DrawState ---------------------------------------------------------------------------------

BOOL DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx, int cy,
               UINT flags) {
    DeviceContext* d = lyra::deviceContext(dc);
    if (!d)
        return FALSE;
    // The low four bits say what is drawn, the bits above them how it looks.
    const UINT type = flags & 0x000F;
    const bool disabled = (flags & DSS_DISABLED) != 0;
    const bool mono = (flags & DSS_MONO) != 0;

    if (type == DST_TEXT || type == DST_PREFIXTEXT) {
        const auto* text = reinterpret_cast<LPCSTR>(lData);
        // A wData of 0 stands for NUL-terminated text.
        const int length = wData ? static_cast<int>(wData) : -1;
        // DT_NOCLIP with left and top alignment means the rectangle only supplies the starting
        // point, so text appears even when cx and cy are 0.
        const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | (type == DST_TEXT ? DT_NOPREFIX : 0u);
        // The embossed look needs this: an opaque background in the second pass would wipe out the
        // highlight drawn by the first.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = GetTextColor(dc);
        RECT r{x, y, x + cx, y + cy};
        if (disabled) {
            // Embossed: the highlight one pixel down and right, the shadow over it.
            RECT shifted{x + 1, y + 1, x + 1 + cx, y + 1 + cy};
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawText(dc, text, length, &shifted, format);
            SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
            DrawText(dc, text, length, &r, format);
        } else {
            if (mono) {
                LOGBRUSH lb{};
                // Without a readable brush the DC's own text colour stays in use.
                if (brush && GetObject(brush, sizeof lb, &lb))
                    SetTextColor(dc, lb.lbColor);
            }
            DrawText(dc, text, length, &r, format);
        }
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
        return TRUE;
    }

    // Images: drawn into a scratch bitmap first, so the disabled and mono
    // looks can be made from its shape.
    HBITMAP image = nullptr;
    if (type == DST_BITMAP) {
        BITMAP bm{};
        if (!GetObject(reinterpret_cast<HBITMAP>(lData), sizeof bm, &bm))
            return FALSE;
        // A bitmap supplies its own size when the caller gives none. The other kinds have nothing
        // to take it from and fail at the check below.
        if (cx <= 0)
            cx = bm.bmWidth;
        if (cy <= 0)
            cy = bm.bmHeight;
    }
    if (cx <= 0 || cy <= 0)
        return FALSE;
    if (!disabled && !mono) {
        if (type == DST_COMPLEX && proc) {
            POINT old{};
            // Moves the origin so that the callback can draw from (0, 0), then puts the old one
            // back whatever the callback drew.
            OffsetViewportOrgEx(dc, x, y, &old);
            proc(dc, lData, wData, cx, cy);
            SetViewportOrgEx(dc, old.x, old.y, nullptr);
        } else if (type == DST_BITMAP) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, reinterpret_cast<HBITMAP>(lData));
            // Copied one to one: a cx or cy smaller than the bitmap crops it and does not scale
            // it.
            BitBlt(dc, x, y, cx, cy, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        return TRUE;
    }
    HDC scratch = CreateCompatibleDC(dc);
    image = CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(scratch, image);
    RECT all{0, 0, cx, cy};
    // A white ground gives the shape something to stand out from; a callback paints only its own
    // pixels.
    FillRect(scratch, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (type == DST_BITMAP) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, reinterpret_cast<HBITMAP>(lData));
        BitBlt(scratch, 0, 0, cx, cy, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else if (type == DST_COMPLEX && proc) {
        proc(scratch, lData, wData, cx, cy);
    }
    Surface* src = d->target() ? lyra::deviceContext(scratch)->target() : nullptr;
    if (src) {
        // The top left pixel decides what counts as background. For a callback that leaves this
        // corner alone it is white; for a bitmap it is whatever colour the corner has.
        const DWORD background = src->pixel(0, 0);
        // Paints every pixel that differs from the background in one flat colour, so only the
        // outline of the image survives, not its colours. It writes to the surface directly and
        // therefore has to test surface and clip itself.
        auto stamp = [&](int dx, int dy, COLORREF color) {
            lyra::Region clip = d->clip();
            Surface* t = d->target();
            const POINT o = d->toSurface(x + dx, y + dy);
            for (int j = 0; j < cy; ++j)
                for (int i = 0; i < cx; ++i)
                    if (src->pixel(i, j) != background && t->contains(o.x + i, o.y + j) &&
                        clip.contains(o.x + i, o.y + j))
                        t->row(o.y + j)[o.x + i] = lyra::toPixel(color);
            t->markDirty(RECT{o.x, o.y, o.x + cx, o.y + cy});
        };
        if (disabled) {
            // The order matters: the shadow must cover the highlight where they overlap, leaving a
            // light edge at the lower right.
            stamp(1, 1, GetSysColor(COLOR_3DHILIGHT));
            stamp(0, 0, GetSysColor(COLOR_3DSHADOW));
        } else {
            LOGBRUSH lb{};
            stamp(0, 0, brush && GetObject(brush, sizeof lb, &lb) ? lb.lbColor : GetTextColor(dc));
        }
    }
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back in first.
    SelectObject(scratch, oldBitmap);
    DeleteObject(image);
    DeleteDC(scratch);
    return TRUE;
}
