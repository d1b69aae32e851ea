#pragma once
// Font: a chain of font faces rasterised with stb_truetype into a growing glyph atlas. A
// character missing from the first face is taken from the next one that has it (DejaVu Sans for
// Latin, WenQuanYi Micro Hei for CJK in the default font); only a character no face has falls
// back to the first face's "missing glyph" box, and is reported as missing.
//
// Sizes are em sizes in pixels (the size of the font's design square on screen). Glyphs are
// rasterised once per (character, pixel size), on first use.

#include "engine/ui/GlyphAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{
class Font
{
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads the faces from `paths` in fallback order (a .ttc gives its first face). A file that
    // is missing or not a font is logged as an error naming the file and skipped; the result is
    // null only when no face loaded.
    static std::shared_ptr<Font> Load(const std::vector<std::string>& paths);

    // The font texts use when they name none: the default font files, loaded once. Null (with the
    // error logged once) when none of them can be read.
    static std::shared_ptr<Font> Default();
    // The files Default() loads: DejaVuSans.ttf and wqy-microhei.ttc under /usr/share/fonts
    // unless set (the browser build bundles its own). Takes effect at the next Default().
    static void SetDefaultFontFiles(std::vector<std::string> paths);
    static const std::vector<std::string>& DefaultFontFiles();

    struct Glyph
    {
        bool found = false;  // false: no face has the character (the box is drawn)
        float advance = 0.0f; // pen advance, pixels
        // Bitmap placement relative to the pen on the baseline, pixels, y up: left edge and top edge.
        float left = 0.0f;
        float top = 0.0f;
        int width = 0; // bitmap size in texels; 0 for blanks
        int height = 0;
        GlyphAtlas::Slot slot;
    };

    // The glyph of a character at an em size, rasterised into the atlas the first time. The
    // reference stays valid until the font is destroyed.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);

    // Vertical metrics of the first face at an em size, pixels: ascent above the baseline,
    // descent below it (positive), and the baseline-to-baseline distance.
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;
    float LineHeight(int pixelSize) const;

    int faceCount() const { return static_cast<int>(m_Faces.size()); }
    const std::string& facePath(int face) const;
    GlyphAtlas& atlas() { return m_Atlas; }
    const GlyphAtlas& atlas() const { return m_Atlas; }

private:
    Font() = default;
    struct Face;

    std::vector<std::unique_ptr<Face>> m_Faces;
    std::unordered_map<uint64_t, Glyph> m_Glyphs; // key: codepoint << 16 | pixel size
    GlyphAtlas m_Atlas;
};
} // namespace engine
