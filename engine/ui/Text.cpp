/*
 * Turns a UTF-8 string into positioned glyph quads and writes them out as textured geometry.
 * UpdateLayout is the gate: the mesh, size and count readers call it first, and it decodes or lays
 * out again only when the text or a part of its key has changed. Public fields such as fontSize
 * can thus be set without any notification. Glyphs are looked up at their on-screen pixel size,
 * and their metrics are divided by the canvas scale to get back to canvas units.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(uint32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||  // radicals, kana, CJK unified ideographs and punctuation
           (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF); // supplementary ideographs
}

// Characters that take no room and draw nothing.
bool IsInvisibleControl(uint32_t cp) { return cp < 0x20 && cp != '\t'; }
} // namespace

void Text::SetText(std::string utf8)
{
    if (utf8 == m_Text)
        return;
    m_Text = std::move(utf8);
    // Decoding waits for the next UpdateLayout, so several changes before a read cost one decode.
    m_TextDirty = true;
    m_LayoutValid = false;
}

Font* Text::ResolvedFont() const
{
    if (font)
        return font.get();
    return Font::Default().get();
}

float Text::CanvasScale() const
{
    // The topmost enabled canvas above (the root canvas) sets the scale.
    const Canvas* root = nullptr;
    for (const RectTransform* rt = rectTransform(); rt; rt = rt->parentRect())
        if (const Canvas* c = rt->parts().canvas; c && c->IsActiveAndEnabled())
            root = c;
    return root ? root->scaleFactor() : 1.0f;
}

// Fills lines greedily: the pen advances until a character would pass maxWidth, then the nearest
// earlier break point ends the line. A maxWidth of 0 or less breaks at newlines only. Empty text
// gives no lines, and any other text gives at least one.
void Text::BreakLines(Font& f, int pixelSize, float scale, float maxWidth, std::vector<Line>& lines) const
{
    lines.clear();
    const std::vector<uint32_t>& cps = m_Codepoints;
    const std::size_t n = cps.size();
    if (n == 0)
        return;
    auto advance = [&](std::size_t i) {
        const uint32_t cp = cps[i];
        return IsInvisibleControl(cp) ? 0.0f : f.GetGlyph(cp, pixelSize).advance / scale;
    };
    auto width = [&](std::size_t begin, std::size_t end) {
        // Leaves trailing blanks out of the width, so they do not push centred or right-aligned
        // lines off their place.
        while (end > begin && (IsSpace(cps[end - 1]) || IsInvisibleControl(cps[end - 1])))
            --end; // trailing blanks hang past the edge
        float w = 0.0f;
        for (std::size_t i = begin; i < end; ++i)
            w += advance(i);
        return w;
    };
    auto canBreakBefore = [&](std::size_t begin, std::size_t i) {
        // A break falls in front of a visible character, so blanks stay at the end of the line
        // before. Requiring i > begin keeps a break from producing an empty line.
        return i > begin && (IsSpace(cps[i - 1]) || IsCjk(cps[i]) || IsCjk(cps[i - 1])) && !IsSpace(cps[i]);
    };

    std::size_t begin = 0;
    float pen = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const uint32_t cp = cps[i];
        if (cp == '\n')
        {
            // The newline belongs to neither line. Text ending in one gets a last empty line: "a"
            // plus a newline gives two.
            lines.push_back({begin, i, width(begin, i)});
            begin = i + 1;
            pen = 0.0f;
            continue;
        }
        const float a = advance(i);
        // Requiring i > begin leaves at least one character on a line, so a box narrower than a
        // glyph still makes progress. Blanks may overhang, and the small tolerance keeps rounding
        // from wrapping text in a box of exactly its own width.
        if (maxWidth > 0.0f && i > begin && !IsSpace(cp) && pen + a > maxWidth + 1e-3f)
        {
            // Without a break point the word is cut right here. With advances of 1 and maxWidth 5,
            // "abc def" overflows at "e"; the search goes back to "d", so the first line is "abc "
            // with width 3.
            std::size_t end = i;
            for (std::size_t j = i; j > begin; --j)
                if (canBreakBefore(begin, j))
                {
                    end = j;
                    break;
                }
            lines.push_back({begin, end, width(begin, end)});
            begin = end;
            pen = 0.0f;
            // The characters between the break and i move to the new line, so their advances are
            // counted again; in the example above the pen restarts at 1 for "d".
            for (std::size_t k = begin; k < i; ++k)
                pen += advance(k);
        }
        pen += a;
    }
    lines.push_back({begin, n, width(begin, n)});
}

void Text::UpdateLayout() const
{
    if (m_TextDirty)
    {
        // Room for a typical label up front, so a counter gaining a digit does not allocate.
        if (m_Codepoints.capacity() < 32)
        {
            m_Codepoints.reserve(32);
            m_Quads.reserve(32);
            m_Lines.reserve(4);
            m_MeasureLines.reserve(4);
        }
        m_Codepoints.clear();
        Utf8::Decode(m_Text, m_Codepoints);
        m_TextDirty = false;
        m_LayoutValid = false;
    }
    Font* f = ResolvedFont();
    const RectTransform* rt = rectTransform();
    const UiRect rect = rt ? rt->rect() : UiRect{};
    const float scale = CanvasScale();
    LayoutKey key;
    key.font = f;
    // A font size of 20 at scale 1.5 asks for 30 pixel glyphs. The lower limit of 1 catches sizes
    // that round to 0.
    key.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    key.alignment = alignment;
    key.wrap = wrap;
    key.lineSpacing = lineSpacing;
    key.rectSize = rect.size();
    key.scale = scale;
    if (m_LayoutValid && key == m_Key)
        return;
    m_Key = key;
    // Set before the early returns, so an empty result for a missing font or element is also kept
    // until an input changes.
    m_LayoutValid = true;
    m_Quads.clear();
    m_Lines.clear();
    m_Missing = 0;
    if (!f || !rt || scale <= 0.0f)
        return;

    const int px = key.pixelSize;
    BreakLines(*f, px, scale, wrap ? rect.width : 0.0f, m_Lines);
    if (m_Lines.empty())
        return;

    const float lineHeight = f->LineHeight(px) / scale * lineSpacing;
    const float ascent = f->Ascent(px) / scale;
    const float descent = f->Descent(px) / scale;
    // Line spacing counts only between baselines. With line height 24, ascent 16 and descent 4,
    // three lines take 2 * 24 + 20 = 68, and a single line takes 20 whatever the spacing.
    const float blockHeight = static_cast<float>(m_Lines.size() - 1) * lineHeight + ascent + descent;
    // The alignment factor shares out the spare height: a block of 68 in a box of 100 starts 16
    // below the top at a factor of 0.5. A block taller than the box makes the spare height
    // negative and spills over instead.
    const float top = rect.yMax() - (rect.height - blockHeight) * AnchorRowFromTop(alignment);
    float baseline = top - ascent;
    const float column = AnchorColumn(alignment);

    for (const Line& line : m_Lines)
    {
        float pen = rect.xMin() + (rect.width - line.width) * column;
        for (std::size_t i = line.begin; i < line.end; ++i)
        {
            const uint32_t cp = m_Codepoints[i];
            if (IsInvisibleControl(cp))
                continue;
            const Font::Glyph& g = f->GetGlyph(cp, px);
            // A glyph that was not found is counted but still drawn if it comes with a bitmap, and
            // it still advances the pen.
            if (!g.found && !IsSpace(cp))
                ++m_Missing;
            if (g.width > 0 && g.height > 0)
            {
                GlyphQuad q;
                // The bitmap's top is measured up from the baseline: a top of 12 with a height of
                // 15 reaches 3 pixels below it, as a descender does.
                q.min = {pen + g.left / scale, baseline + (g.top - static_cast<float>(g.height)) / scale};
                q.max = {pen + (g.left + static_cast<float>(g.width)) / scale, baseline + g.top / scale};
                q.codepoint = cp;
                q.page = g.slot.page;
                // Kept in atlas pixels; PopulateMesh divides by the page size current at drawing
                // time.
                q.atlasX = g.slot.x;
                q.atlasY = g.slot.y;
                q.atlasWidth = g.width;
                q.atlasHeight = g.height;
                m_Quads.push_back(q);
            }
            pen += g.advance / scale;
        }
        baseline -= lineHeight;
    }
}

void Text::PopulateMesh(UiMeshWriter& writer)
{
    UpdateLayout();
    Font* f = ResolvedFont();
    if (!f)
        return;
    const GlyphAtlas& atlas = f->atlas();
    // The whole ring is written before any fill, so no glyph's outline covers its neighbour. This
    // makes nine quads per visible glyph instead of one.
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f && !m_Quads.empty())
    {
        UiColor32 dark = UiMeshWriter::ToColor32(outlineColor);
        // Lets the outline fade with the text: an outline alpha of 200 at a text alpha of 128
        // becomes 100.
        dark.a = static_cast<uint8_t>(dark.a * writer.color().a / 255);
        // The eight neighbours of a pixel: a ring around every glyph, drawn below it.
        constexpr float d = 0.7071f;
        const Vector2 offsets[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vector2& direction : offsets)
        {
            const Vector2 shift = direction * outlineWidth;
            for (const GlyphQuad& q : m_Quads)
            {
                const float pw = static_cast<float>(atlas.pageWidth(q.page));
                const float ph = static_cast<float>(atlas.pageHeight(q.page));
                const float u0 = static_cast<float>(q.atlasX) / pw, u1 = static_cast<float>(q.atlasX + q.atlasWidth) / pw;
                const float v0 = static_cast<float>(q.atlasY) / ph, v1 = static_cast<float>(q.atlasY + q.atlasHeight) / ph;
                // Set for each glyph because the glyphs of one text can lie on different atlas
                // pages.
                writer.SetTexture(atlas.textureId(q.page));
                const Vector2 lo = q.min + shift, hi = q.max + shift;
                const uint32_t a = writer.AddVertex({lo.x, lo.y}, {u0, v1}, dark);
                const uint32_t b = writer.AddVertex({lo.x, hi.y}, {u0, v0}, dark);
                const uint32_t c = writer.AddVertex({hi.x, hi.y}, {u1, v0}, dark);
                const uint32_t e = writer.AddVertex({hi.x, lo.y}, {u1, v1}, dark);
                writer.AddTriangle(a, e, c);
                writer.AddTriangle(a, c, b);
            }
        }
    }
    for (const GlyphQuad& q : m_Quads)
    {
        const float pw = static_cast<float>(atlas.pageWidth(q.page));
        const float ph = static_cast<float>(atlas.pageHeight(q.page));
        const float u0 = static_cast<float>(q.atlasX) / pw, u1 = static_cast<float>(q.atlasX + q.atlasWidth) / pw;
        const float v0 = static_cast<float>(q.atlasY) / ph, v1 = static_cast<float>(q.atlasY + q.atlasHeight) / ph;
        // Row 0 of a glyph bitmap is its top.
        const Vector2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        writer.SetTexture(atlas.textureId(q.page));
        writer.AddQuad(q.min, q.max, uv);
    }
}

// The width is measured without wrapping, so it does not depend on the current rectangle. The
// height uses the lines as wrapped at the current width, so a caller must set the width before it
// reads a height that should fit.
float Text::GetPreferredSize(int axis) const
{
    UpdateLayout();
    Font* f = ResolvedFont();
    if (!f || m_Codepoints.empty())
        return 0.0f;
    const float scale = m_Key.scale;
    const int px = m_Key.pixelSize;
    if (axis == 0)
    {
        // Measures into a separate buffer, because m_Lines holds the wrapped lines that match the
        // quads.
        BreakLines(*f, px, scale, 0.0f, m_MeasureLines);
        float w = 0.0f;
        for (const Line& l : m_MeasureLines)
            w = std::max(w, l.width);
        return w;
    }
    const std::size_t lines = m_Lines.size();
    if (lines == 0)
        return 0.0f;
    // The same sum as the block height in UpdateLayout, so a box of this height holds the text
    // exactly.
    return static_cast<float>(lines - 1) * f->LineHeight(px) / scale * lineSpacing + (f->Ascent(px) + f->Descent(px)) / scale;
}

int Text::glyphQuadCount() const
{
    UpdateLayout();
    return static_cast<int>(m_Quads.size());
}

int Text::missingGlyphCount() const
{
    UpdateLayout();
    return m_Missing;
}

int Text::lineCount() const
{
    UpdateLayout();
    return static_cast<int>(m_Lines.size());
}

const std::vector<Text::GlyphQuad>& Text::glyphQuads() const
{
    UpdateLayout();
    // A reference to the live buffer, which the next layout rewrites; copy it to keep the quads
    // across a change.
    return m_Quads;
}

void Text::DescribeFields(TypeBuilder<Text>& t)
{
    t.Base<Graphic>();
    t.Field("text", &Text::m_Text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("wrap", &Text::wrap);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("outlineWidth", &Text::outlineWidth);
    t.Validate([](const Text& text, Validation& v) {
        if (text.fontSize < 1)
            v.Fault("/fontSize", "font size " + std::to_string(text.fontSize), "a size of 1 or more");
        // Written as a negated range so that a NaN width is rejected too. A font size of 20 allows
        // up to 5.
        if (!(text.outlineWidth >= 0.0f && text.outlineWidth <= 0.25f * static_cast<float>(std::max(1, text.fontSize))))
            v.Fault("/outlineWidth", "an outline of " + std::to_string(text.outlineWidth),
                    "0 (none) to a quarter of the font size");
    });
}
VARNOCK_REGISTER_COMPONENT(Text, "Text");
VARNOCK_REGISTER_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                      {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                      {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                      {"LowerRight", TextAnchor::LowerRight});
} // namespace engine
