#pragma once
// A font as a LOGFONT asks for it, resolved to a real face: the face name
// goes through the substitution table (the names the palettes' resources use
// that Linux lacks), then fontconfig; FreeType draws it anti-aliased. A
// character the face lacks comes from a fallback face that has it, so
// Japanese text in an "Arial" font shows. Glyphs are cached per instance.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/WinGdi.h"

namespace lyra {

struct Glyph {
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<BYTE> coverage; // width * height, 0..255
};

// The face a font name stands for on this system; the name itself when the
// table has no entry.
std::string substituteFaceName(const std::string& face, BYTE charSet);

class FontInstance {
public:
    // Instances are shared by all fonts with the same LOGFONT.
    static std::shared_ptr<FontInstance> get(const LOGFONT& logFont);
    ~FontInstance();

    const Glyph& glyph(char32_t c);
    int advance(char32_t c) { return glyph(c).advance; }

    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int height() const { return ascent_ + descent_; }
    int internalLeading() const { return internalLeading_; }
    int averageWidth() const { return averageWidth_; }
    int maxWidth() const { return maxWidth_; }
    LONG weight() const { return logFont_.lfWeight ? logFont_.lfWeight : FW_NORMAL; }
    bool underline() const { return logFont_.lfUnderline != 0; }
    const LOGFONT& logFont() const { return logFont_; }
    // The family the primary face really has ("Liberation Sans").
    const std::string& familyName() const { return family_; }
    // How many glyphs were rendered (not taken from the cache).
    std::size_t renderedCount() const { return rendered_; }

    struct Face;

private:
    explicit FontInstance(const LOGFONT& logFont);
    Face* faceFor(char32_t c);

    LOGFONT logFont_;
    std::string family_;
    int pixelSize_ = 12;
    int ascent_ = 0;
    int descent_ = 0;
    int internalLeading_ = 0;
    int averageWidth_ = 0;
    int maxWidth_ = 0;
    std::unique_ptr<Face> primary_;
    std::vector<std::unique_ptr<Face>> fallbacks_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::size_t rendered_ = 0;
};

} // namespace lyra
