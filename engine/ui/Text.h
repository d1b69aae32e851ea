#pragma once
// Text: a label — UTF-8 text in a font, size, colour and alignment inside its rectangle.
//
// Layout. Lines break at '\n' and, with `wrap`, where the next character would pass the
// rectangle's width: after the last space of the line, or between two CJK characters (which
// may break anywhere), or, failing both, before the character that does not fit. Lines are
// `lineSpacing` times the font's line height apart; the block of lines and each line are placed by
// `alignment`. Text running past the rectangle is drawn anyway (overflow).
//
// Glyphs are rasterised at fontSize x the canvas scale factor (screen pixels), so a label is
// crisp at its canvas's scale; a Transform scale (tweens) stretches the quads. The layout is kept
// until the text, font, size, alignment, wrapping, spacing, rectangle size or canvas scale
// changes, so a label that does not change costs no layout and no allocation per frame.
//
// `fontSize` is in canvas units (em size), default 40 — about 2 % of the 1920-unit reference
// height.
//
// Outline. With `outlineWidth` above 0 each glyph is first drawn in `outlineColor`, shifted that
// many canvas units in eight directions, so a label stays legible on any background (a light
// label over a pale floor). The outline fades with the label (its alpha is scaled by the
// label's).

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Font;

class Text final : public Graphic
{
    VARNOCK_FIELDS(Text);

public:
    Text() = default;
    Text(const Text&) = default;

    void SetText(std::string utf8);
    const std::string& text() const { return m_Text; }

    std::shared_ptr<Font> font; // null: Font::Default()
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f; // canvas units; 0 draws no outline

    // The font drawn with: `font`, or the default font (null when no font could be loaded).
    Font* ResolvedFont() const;

    void PopulateMesh(UiMeshWriter& writer) override;
    // Unwrapped width of the longest line; height of the lines wrapped at the current width.
    float GetPreferredSize(int axis) const override;

    // Results of the latest layout (brought up to date by these calls).
    int glyphQuadCount() const;
    // Characters no face of the font has (drawn as the missing-glyph box).
    int missingGlyphCount() const;
    int lineCount() const;

    struct GlyphQuad
    {
        Vector2 min; // rect units, relative to the pivot
        Vector2 max;
        uint32_t codepoint = 0;
        int page = 0; // atlas page
        int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
    };
    const std::vector<GlyphQuad>& glyphQuads() const;

private:
    struct Line
    {
        std::size_t begin = 0; // code point indices [begin, end)
        std::size_t end = 0;
        float width = 0.0f; // canvas units, trailing spaces excluded
    };
    struct LayoutKey
    {
        const Font* font = nullptr;
        int pixelSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;
        Vector2 rectSize{0.0f, 0.0f};
        float scale = 0.0f;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };

    float CanvasScale() const;
    // Breaks m_Codepoints into lines no wider than maxWidth (canvas units; <= 0: unlimited).
    void BreakLines(Font& font, int pixelSize, float scale, float maxWidth, std::vector<Line>& lines) const;
    void UpdateLayout() const;

    std::string m_Text;
    mutable std::vector<uint32_t> m_Codepoints;
    mutable bool m_TextDirty = true;
    mutable bool m_LayoutValid = false;
    mutable LayoutKey m_Key;
    mutable std::vector<Line> m_Lines;
    mutable std::vector<Line> m_MeasureLines;
    mutable std::vector<GlyphQuad> m_Quads;
    mutable int m_Missing = 0;
};
} // namespace engine
