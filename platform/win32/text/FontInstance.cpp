/*
 * Turns a LOGFONT into an opened FreeType face with pixel metrics, and hands out a rendered
 * coverage bitmap per character. get() looks the request up among weak references and builds an
 * instance only when no live one is left; the constructor swaps known Windows names, asks
 * fontconfig for a font file, opens it and derives the metrics. glyph() then renders a character
 * on first use and keeps the result, with faceFor() choosing which face draws it. Opening,
 * rendering and closing faces share one library handle and run under one mutex.
 */
#include "platform/win32/text/FontInstance.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace lyra {

namespace {

// Windows face names the palettes and the class library use, and what
// stands in for them here. fontconfig itself already maps "Arial" to the
// metric-compatible Liberation Sans.
struct Substitute {
    const char* face;
    const char* with;
};
constexpr Substitute kSubstitutes[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic"},   {"MS PGothic", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},      {"MS Gothic", "IPAGothic"},
    {"MS UI Gothic", "IPAPGothic"},      {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ＭＳ 明朝", "IPAMincho"},          {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"}, {"MS Shell Dlg 2", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},       {"System", "Liberation Sans"},
};

// Faces tried, in order, for characters the chosen face lacks.
constexpr const char* kFallbackFamilies[] = {"IPAPGothic", "Liberation Sans", "DejaVu Sans"};

// FreeType and fontconfig are used from one thread at a time.
std::recursive_mutex g_mutex;

FT_Library library() {
    // A function static: the set-up runs once, at the first call, and the faces opened here all
    // hang off the same handle.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        FcInit();
        // fontconfig keeps its configuration until told to let it go.
        std::atexit(FcFini);
        return l;
    }();
    return lib;
}

// What fontconfig answered, which can differ from what was asked: family and weight describe the
// face found, not the request.
struct Match {
    std::string file;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    bool embolden = false; // fontconfig asks for synthetic bold
};

// Finds the nearest scalable face. fontconfig picks the closest one it has, so true does not mean
// the requested family was met; a caller that cares has to compare out.family. On false, out keeps
// its old contents.
bool matchFont(const std::string& family, LONG weight, bool italic, BYTE charSet, const FcCharSet* needs, Match& out) {
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // fontconfig has its own weight scale: 400 becomes 80 (FC_WEIGHT_REGULAR) and 700 becomes 200
    // (FC_WEIGHT_BOLD). A weight of 0 counts as 400.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight ? static_cast<int>(weight) : 400));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (charSet == SHIFTJIS_CHARSET)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (needs)
        FcPatternAddCharSet(pattern, FC_CHARSET, needs);
    // Both substitutions have to run before the match, configuration rules first, since
    // FcFontMatch expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
        return false;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0, w = FC_WEIGHT_REGULAR;
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &w);
    if (FcPatternGetString(found, FC_FAMILY, 0, &fam) != FcResultMatch)
        fam = nullptr;
    FcBool embolden = FcFalse;
    FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
    // file and fam point into found, so they are copied before it is destroyed below.
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        out.index = index;
        out.family = fam ? reinterpret_cast<const char*>(fam) : "";
        out.weight = w;
        out.embolden = embolden == FcTrue;
    }
    FcPatternDestroy(found);
    return ok;
}

using Key = std::tuple<LONG, LONG, LONG, BYTE, BYTE, BYTE, std::string>;

// Two requests that agree in these fields share one instance. The name ends at its first NUL, so
// stray bytes behind it do not split the cache. A further field that starts to affect rendering
// has to join the key.
Key keyOf(const LOGFONT& lf) {
    return Key{lf.lfHeight,
               lf.lfWidth,
               lf.lfWeight,
               lf.lfItalic,
               lf.lfUnderline,
               lf.lfCharSet,
               std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName))};
}

} // namespace

struct FontInstance::Face {
    FT_Face face = nullptr;
    bool embolden = false;
    ~Face() {
        if (face)
            FT_Done_Face(face);
    }
};

std::string substituteFaceName(const std::string& face, BYTE charSet) {
    if (face.empty())
        return charSet == SHIFTJIS_CHARSET ? "IPAPGothic" : "Liberation Sans";
    // The comparison is exact, case included: "Tahoma" is replaced, "tahoma" goes on to fontconfig
    // as it is.
    for (const Substitute& s : kSubstitutes)
        if (face == s.face)
            return s.with;
    return face;
}

std::shared_ptr<FontInstance> FontInstance::get(const LOGFONT& logFont) {
    std::lock_guard lock(g_mutex);
    // Weak references, so the cache keeps no font alive. An expired entry stays until the same key
    // is asked for again and is then overwritten.
    static std::map<Key, std::weak_ptr<FontInstance>> cache;
    const Key key = keyOf(logFont);
    if (auto it = cache.find(key); it != cache.end())
        if (auto live = it->second.lock())
            return live;
    // make_shared cannot reach the private constructor; a class local to this member function can.
    struct Made : FontInstance {
        explicit Made(const LOGFONT& lf) : FontInstance(lf) {}
    };
    std::shared_ptr<FontInstance> made = std::make_shared<Made>(logFont);
    cache[key] = made;
    return made;
}

// If no face can be matched or opened, the metrics stay 0 and glyph() answers empty glyphs, so
// callers need no special case.
FontInstance::FontInstance(const LOGFONT& logFont) : logFont_(logFont) {
    logFont_.lfFaceName[sizeof logFont_.lfFaceName - 1] = 0;
    const std::string requested = substituteFaceName(logFont_.lfFaceName, logFont_.lfCharSet);
    const LONG weight = logFont_.lfWeight ? logFont_.lfWeight : FW_NORMAL;
    Match m;
    primary_ = std::make_unique<Face>();
    if (matchFont(requested, weight, logFont_.lfItalic != 0, logFont_.lfCharSet, nullptr, m) &&
        FT_New_Face(library(), m.file.c_str(), m.index, &primary_->face) == 0) {
        family_ = m.family;
        // A bold request the face cannot meet is drawn emboldened.
        primary_->embolden = weight >= FW_SEMIBOLD && (m.embolden || m.weight < FC_WEIGHT_DEMIBOLD);
    }
    FT_Face f = primary_->face;
    if (!f)
        return;
    // Faces without scalable outlines report 0 units per em, which would divide by zero below.
    const int upem = f->units_per_EM ? f->units_per_EM : 2048;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    const int winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : f->ascender;
    const int winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -f->descender;
    // Negative heights are the character (em) height, positive ones the cell
    // height, as Win32 reads them.
    if (logFont_.lfHeight < 0)
        pixelSize_ = -logFont_.lfHeight;
    else if (logFont_.lfHeight > 0)
        pixelSize_ = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(logFont_.lfHeight) * upem / (winAscent + winDescent))));
    else
        pixelSize_ = 12;
    pixelSize_ = std::min(pixelSize_, 1000);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize_));
    // Rounded up so that no row is cut off. With lfHeight 16, 2048 units per em, ascent 1854 and
    // descent 434, the size is 16 * 2048 / 2288 = 14, the ascent 12.7 becomes 13, the descent 2.97
    // becomes 3, and the internal leading is 13 + 3 - 14 = 2.
    ascent_ = static_cast<int>(std::ceil(static_cast<double>(winAscent) * pixelSize_ / upem));
    descent_ = static_cast<int>(std::ceil(static_cast<double>(winDescent) * pixelSize_ / upem));
    internalLeading_ = std::max(0, ascent_ + descent_ - pixelSize_);
    averageWidth_ = os2 && os2->xAvgCharWidth
                        ? static_cast<int>(std::lround(static_cast<double>(os2->xAvgCharWidth) * pixelSize_ / upem))
                        : pixelSize_ / 2;
    maxWidth_ = static_cast<int>(std::ceil(static_cast<double>(f->max_advance_width) * pixelSize_ / upem));
}

FontInstance::~FontInstance() {
    // The members would otherwise be destroyed after this body, when the lock is already gone, so
    // the faces are closed explicitly here.
    std::lock_guard lock(g_mutex);
    primary_.reset();
    fallbacks_.clear();
}

// Tries the primary face, the fallbacks already open, the fixed list, and last whatever fontconfig
// finds for the character. The pointers stay valid as fallbacks_ grows because the vector holds
// unique_ptrs.
FontInstance::Face* FontInstance::faceFor(char32_t c) {
    if (primary_->face && FT_Get_Char_Index(primary_->face, c))
        return primary_.get();
    for (auto& f : fallbacks_)
        if (FT_Get_Char_Index(f->face, c))
            return f.get();
    // Keeps a face only if it really has c; otherwise the unique_ptr closes it again on return.
    auto open = [&](const Match& m) -> Face* {
        auto face = std::make_unique<Face>();
        if (FT_New_Face(library(), m.file.c_str(), m.index, &face->face) != 0)
            return nullptr;
        FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize_));
        face->embolden = primary_->embolden;
        if (!FT_Get_Char_Index(face->face, c))
            return nullptr;
        fallbacks_.push_back(std::move(face));
        return fallbacks_.back().get();
    };
    const LONG weight = logFont_.lfWeight ? logFont_.lfWeight : FW_NORMAL;
    for (const char* family : kFallbackFamilies) {
        Match m;
        if (matchFont(family, weight, false, 0, nullptr, m) && m.family == family)
            if (Face* f = open(m))
                return f;
    }
    FcCharSet* needs = FcCharSetCreate();
    FcCharSetAddChar(needs, c);
    Match m;
    Face* found = nullptr;
    if (matchFont("", weight, false, 0, needs, m))
        found = open(m);
    FcCharSetDestroy(needs);
    // With no face at all for c, the primary one draws its own missing-character glyph.
    return found ? found : primary_.get();
}

// The returned reference survives later calls, since an unordered_map does not move its elements
// when it grows. Failures are stored too, as empty glyphs, and are not tried again.
const Glyph& FontInstance::glyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end())
        return it->second;
    std::lock_guard lock(g_mutex);
    Glyph g;
    // Control characters have no glyph anywhere: they take no room.
    Face* face = primary_->face && c >= 0x20 ? faceFor(c) : nullptr;
    if (face && face->face && FT_Load_Char(face->face, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot slot = face->face->glyph;
        int extra = 0;
        if (face->embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // In 1/64 pixel: a 24th of the size, but at least one pixel. Size 12 gives 64 (1
            // pixel), size 48 gives 128 (2 pixels). Emboldening the outline leaves the slot's
            // advance alone, hence extra.
            const FT_Pos strength = std::max<FT_Pos>(64, pixelSize_ * 64 / 24);
            FT_Outline_Embolden(&slot->outline, strength);
            extra = static_cast<int>(strength >> 6);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& b = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(b.width);
            g.height = static_cast<int>(b.rows);
            g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
            // Row by row, because FreeType's pitch may be larger than the width while coverage is
            // packed tight.
            for (int y = 0; y < g.height; ++y)
                std::memcpy(g.coverage.data() + static_cast<std::size_t>(y * g.width),
                            b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch, static_cast<std::size_t>(g.width));
        }
        // Rounds 26.6 fixed point to the nearest pixel: 480 (7.5) gives 8, 467 (7.3) gives 7.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
        ++rendered_;
    }
    return glyphs_.emplace(c, std::move(g)).first->second;
}

} // namespace lyra
