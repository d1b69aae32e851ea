/*
 * Loads font files as an ordered list of fallback faces and rasterises glyphs with stb_truetype
 * the first time they are asked for. GetGlyph looks in the glyph cache, picks a face, draws the
 * bitmap straight into an atlas page and stores the result under character and size. Line metrics
 * come from the first face alone, so fallback characters do not change the line spacing. The
 * default font is shared, loaded on first use and dropped when its file list is replaced.
 */
#include "engine/ui/Font.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine
{
// One loaded file. stb's info points into data instead of copying it, so the bytes must stay alive
// and unmoved for as long as info is used.
struct Font::Face
{
    std::string path;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0; // font units
};

namespace
{
std::vector<std::string>& DefaultFiles()
{
    static std::vector<std::string> files = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    };
    return files;
}

struct DefaultState
{
    std::shared_ptr<Font> font;
    // Remembers a failed attempt as well, so missing files are not reopened and logged again on
    // every Default() call.
    bool tried = false;
};
DefaultState& DefaultFont()
{
    static DefaultState state;
    return state;
}

constexpr int kMaxPixelSize = 1024; // larger sizes are clamped: one glyph must fit an atlas page
} // namespace

// Defined here, where Face is a complete type that can be destroyed.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::vector<std::string>& paths)
{
    std::shared_ptr<Font> font(new Font());
    for (const std::string& path : paths)
    {
        // Opened at the end so that tellg gives the file size; seekg then goes back to the start
        // for the read.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in)
        {
            Log::Error("Font file \"" + path + "\" not found (the set-up script installs fonts-dejavu-core and fonts-wqy-microhei)");
            continue;
        }
        auto face = std::make_unique<Face>();
        face->path = path;
        const std::streamoff size = in.tellg();
        face->data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        in.seekg(0);
        if (size > 0)
            in.read(reinterpret_cast<char*>(face->data.data()), size);
        if (!in)
        {
            Log::Error("Font file \"" + path + "\" could not be read");
            continue;
        }
        // Index 0 selects the first font of a collection (.ttc) or the sole font of a plain file.
        // Data under 12 bytes, an empty file included, is too short for the header and is rejected
        // before stb reads it.
        const int offset = face->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(face->data.data(), 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset))
        {
            Log::Error("Font file \"" + path + "\" is not a TrueType or OpenType font (" + std::to_string(face->data.size()) + " bytes)");
            continue;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        font->m_Faces.push_back(std::move(face));
    }
    // One usable face is enough. Returning null when there is none keeps m_Faces non-empty in
    // every font handed out, which the front() calls in the metrics and GetGlyph rely on.
    if (font->m_Faces.empty())
    {
        std::string list;
        for (const std::string& p : paths)
            list += (list.empty() ? "" : ", ") + p;
        Log::Error("No font could be loaded from: " + (list.empty() ? std::string("(no files given)") : list));
        return nullptr;
    }
    return font;
}

void Font::SetDefaultFontFiles(std::vector<std::string> paths)
{
    DefaultFiles() = std::move(paths);
    // Resets tried as well, so the next Default() loads the new files. Fonts already handed out
    // live on through their shared_ptr.
    DefaultFont() = {};
}

const std::vector<std::string>& Font::DefaultFontFiles() { return DefaultFiles(); }

std::shared_ptr<Font> Font::Default()
{
    DefaultState& state = DefaultFont();
    if (!state.tried)
    {
        state.tried = true;
        state.font = Load(DefaultFiles());
    }
    return state.font;
}

// The index is not checked; it must be a valid position among the loaded faces.
const std::string& Font::facePath(int face) const { return m_Faces[static_cast<std::size_t>(face)]->path; }

float Font::Ascent(int pixelSize) const
{
    const Face& f = *m_Faces.front();
    return static_cast<float>(f.ascent) * stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
}

float Font::Descent(int pixelSize) const
{
    // Font files normally store the descent as a negative number, so the sign is flipped to give a
    // distance below the baseline.
    const Face& f = *m_Faces.front();
    return static_cast<float>(-f.descent) * stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
}

float Font::LineHeight(int pixelSize) const
{
    // With 2048 units per em at 32 pixels the scale is 1/64: ascent 1792, descent -512 and gap 64
    // add up to 2368 units, or 37 pixels.
    const Face& f = *m_Faces.front();
    return static_cast<float>(f.ascent - f.descent + f.lineGap) *
           stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize)
{
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The clamped size fits in the low 16 bits, so keys cannot collide: 'A' (0x41) at size 32
    // gives 0x410020.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end())
        return it->second;

    // The first face that has the character; else the first face's missing-glyph box.
    Face* face = m_Faces.front().get();
    // Glyph index 0 is the font's missing-glyph entry, so it doubles as "not found" in the search
    // below.
    int glyphIndex = 0;
    for (const auto& f : m_Faces)
        if (int gi = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint)); gi != 0)
        {
            face = f.get();
            glyphIndex = gi;
            break;
        }

    Glyph g;
    g.found = glyphIndex != 0;
    // Taken from the chosen face, as faces may differ in units per em.
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyphIndex, &advance, &leftBearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has an empty box and so needs no atlas room; it keeps just its advance. The same
    // happens when the atlas cannot place the bitmap.
    if (w > 0 && h > 0 && m_Atlas.Allocate(w, h, g.slot))
    {
        g.width = w;
        g.height = h;
        g.left = static_cast<float>(x0);
        g.top = static_cast<float>(-y0); // stb measures y downwards from the baseline
        const int stride = m_Atlas.pageWidth(g.slot.page);
        // First byte of the slot: y rows of the page's width, plus x. Passing that width as the
        // stride makes stb write each glyph row into the matching page row.
        uint8_t* dst = m_Atlas.pixels(g.slot.page) + static_cast<std::size_t>(g.slot.y) * static_cast<std::size_t>(stride) +
                       static_cast<std::size_t>(g.slot.x);
        stbtt_MakeGlyphBitmap(&face->info, dst, w, h, stride, scale, scale, glyphIndex);
        m_Atlas.PixelsChanged(g.slot.page);
    }
    // Stored even without a bitmap or a matching face, so the next request for this key ends at
    // the lookup above.
    return m_Glyphs.emplace(key, g).first->second;
}
} // namespace engine
