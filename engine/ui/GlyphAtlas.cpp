/*
 * Packs glyph blocks into pages of one-byte texels and keeps each page registered as a texture.
 * Allocate works on the newest page alone: TryPlace looks for shelf space, Grow enlarges the page
 * when there is none, and AddPage opens another once growth would pass the maximum. The page owns
 * its pixels and the registry is handed a raw pointer, so a change to texels or size has to bump
 * the version and then go through Publish.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/ui/UiTextureRegistry.h"

#include <algorithm>
#include <cstring>

namespace engine
{
namespace
{
constexpr int kPadding = 1;
}

// Both sizes are at least 16, and the maximum is never below the initial size.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : m_InitialSize(std::max(initialSize, 16)), m_MaxSize(std::max(maxSize, std::max(initialSize, 16)))
{
}

GlyphAtlas::~GlyphAtlas()
{
    for (const auto& page : m_Pages)
        UiTextureRegistry::Unregister(page->textureId);
}

void GlyphAtlas::Publish(Page& page)
{
    UiTextureRegistry::Update({page.textureId, page.width, page.height, UiTextureFormat::R8, page.pixels.data(), page.version});
}

void GlyphAtlas::AddPage()
{
    auto page = std::make_unique<Page>();
    page->width = m_InitialSize;
    page->height = m_InitialSize;
    page->pixels.assign(static_cast<std::size_t>(page->width) * static_cast<std::size_t>(page->height), 0);
    page->textureId = UiTextureRegistry::Register({0, page->width, page->height, UiTextureFormat::R8, page->pixels.data(), page->version});
    m_Pages.push_back(std::move(page));
}

void GlyphAtlas::PixelsChanged(int pageIndex)
{
    Page& page = *m_Pages[static_cast<std::size_t>(pageIndex)];
    ++page.version;
    Publish(page);
}

// Block height 10 is accepted by shelves 10 to 20 texels high; a shelf of 21 is refused because
// more than half its height would be wasted. x and y are written only on success.
bool GlyphAtlas::TryPlace(Page& page, int width, int height, int& x, int& y)
{
    // The first shelf tall enough (and not much taller) with room left; else a new shelf below.
    for (Shelf& shelf : page.shelves)
        if (height <= shelf.height && height * 2 >= shelf.height && shelf.usedWidth + width <= page.width)
        {
            x = shelf.usedWidth;
            y = shelf.y;
            shelf.usedWidth += width;
            return true;
        }
    // Shelves are only ever appended, so the bottom of the last one is the first free row.
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    if (top + height > page.height || width > page.width)
        return false;
    page.shelves.push_back({top, height, width});
    x = 0;
    y = top;
    return true;
}

bool GlyphAtlas::Grow(Page& page)
{
    // Exactly one side doubles per call, the width when the page is square: 256x256 becomes
    // 512x256, then 512x512.
    const int newWidth = page.height >= page.width ? page.width * 2 : page.width;
    const int newHeight = page.height < page.width ? page.height * 2 : page.height;
    if (newWidth > m_MaxSize || newHeight > m_MaxSize)
        return false;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), 0);
    // The row stride may change, so rows are copied one at a time; each texel keeps its x and y,
    // which keeps slots already handed out valid.
    for (int row = 0; row < page.height; ++row)
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(newWidth),
                    page.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(page.width),
                    static_cast<std::size_t>(page.width));
    page.pixels = std::move(pixels);
    page.width = newWidth;
    page.height = newHeight;
    ++page.version;
    Publish(page);
    return true;
}

bool GlyphAtlas::Allocate(int width, int height, Slot& out)
{
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (w > m_MaxSize || h > m_MaxSize)
        return false;
    if (m_Pages.empty())
        AddPage();
    for (;;)
    {
        Page& page = *m_Pages.back();
        int x = 0, y = 0;
        if (TryPlace(page, w, h, x, y))
        {
            // The slot points past the padding: a 10x12 glyph reserves 12x14, and at the page's
            // corner its slot is (1, 1).
            out = {static_cast<int>(m_Pages.size()) - 1, x + kPadding, y + kPadding};
            return true;
        }
        if (!Grow(page))
            AddPage();
    }
}
} // namespace engine
