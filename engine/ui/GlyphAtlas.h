#pragma once
// GlyphAtlas: pages of R8 coverage texels that glyphs are packed into (shelf packing, one texel
// of padding around each glyph). A page starts small and grows on demand — doubling its height,
// then its width, up to the maximum size, keeping what it holds at the same texel positions —
// and a new page opens when a full page cannot grow any more. Every change bumps the page's
// texture version in the UiTextureRegistry; growing also changes the pixel pointer.
//
// Positions handed out stay valid for the atlas's life; texture coordinates must be derived from
// them with the page's current size (pageWidth / pageHeight), as the size changes when it grows.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class GlyphAtlas
{
public:
    explicit GlyphAtlas(int initialSize = 256, int maxSize = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    struct Slot
    {
        int page = 0;
        int x = 0;
        int y = 0;
    };
    // Reserves a width x height block; false when it can never fit (larger than a whole page).
    bool Allocate(int width, int height, Slot& out);

    int pageCount() const { return static_cast<int>(m_Pages.size()); }
    int pageWidth(int page) const { return m_Pages[static_cast<std::size_t>(page)]->width; }
    int pageHeight(int page) const { return m_Pages[static_cast<std::size_t>(page)]->height; }
    uint32_t textureId(int page) const { return m_Pages[static_cast<std::size_t>(page)]->textureId; }
    uint32_t version(int page) const { return m_Pages[static_cast<std::size_t>(page)]->version; }
    // Row-major texels of a page (row stride = pageWidth). Call PixelsChanged after writing.
    uint8_t* pixels(int page) { return m_Pages[static_cast<std::size_t>(page)]->pixels.data(); }
    const uint8_t* pixels(int page) const { return m_Pages[static_cast<std::size_t>(page)]->pixels.data(); }
    void PixelsChanged(int page);

private:
    struct Shelf
    {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };
    struct Page
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        uint32_t textureId = 0;
        uint32_t version = 1;
    };

    bool TryPlace(Page& page, int width, int height, int& x, int& y);
    bool Grow(Page& page);
    void AddPage();
    void Publish(Page& page);

    int m_InitialSize;
    int m_MaxSize;
    std::vector<std::unique_ptr<Page>> m_Pages;
};
} // namespace engine
