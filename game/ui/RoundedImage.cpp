/*
 * Draws a white rounded rectangle texel by texel and hands it as a sprite to the Image on the same
 * object. Refresh goes on to Picture only when the element's size has moved away from the last one
 * drawn. Picture first looks in a static map of weak references, so equal pictures are drawn once
 * for as long as some holder keeps them alive.
 */
#include "game/ui/RoundedImage.h"

#include "engine/math/Mathf.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

using namespace engine;

void RoundedImage::DescribeFields(TypeBuilder<RoundedImage>& t)
{
    t.Field("m_Radius", &RoundedImage::m_Radius);
    t.Validate([](const RoundedImage& image, Validation& v) {
        if (image.m_Radius < 0.0f)
            v.Fault("/m_Radius", "a negative corner radius", "0 or more canvas units");
    });
}
VARNOCK_REGISTER_COMPONENT(RoundedImage, "RoundedImage");

std::shared_ptr<Sprite> RoundedImage::Picture(float width, float height, float radius)
{
    // The longer side is cut to MAX_TEXELS and never enlarged: 512 x 128 with radius 40 gives
    // scale 0.5, so w 256, h 64 and r 20.
    const float scale = std::min(1.0f, static_cast<float>(MAX_TEXELS) / std::max({width, height, 1.0f}));
    const int w = std::max(2, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(2, static_cast<int>(std::lround(height * scale)));
    const float r = std::min({radius * scale, w * 0.5f, h * 0.5f});
    static std::map<std::tuple<int, int, int>, std::weak_ptr<Sprite>> s_Pictures;
    // The radius is keyed in quarter texels, so r 20 becomes 80 and radii that round alike share a
    // picture.
    const auto key = std::make_tuple(w, h, static_cast<int>(std::lround(r * 4.0f)));
    if (std::shared_ptr<Sprite> shared = s_Pictures[key].lock())
        return shared;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Distance outside the rounded rectangle, for one texel of soft edge.
            const float px = x + 0.5f, py = y + 0.5f;
            const float dx = std::max({r - px, px - (w - r), 0.0f});
            const float dy = std::max({r - py, py - (h - r), 0.0f});
            const float outside = std::sqrt(dx * dx + dy * dy) - r;
            // An edge through the texel's centre gives 0.5; half a texel inside gives 1, half a
            // texel outside gives 0.
            const float coverage = Mathf::Clamp01(0.5f - outside);
            rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    std::shared_ptr<Sprite> sprite = Sprite::Create("rounded", w, h, std::move(rgba));
    s_Pictures[key] = sprite;
    return sprite;
}

void RoundedImage::Refresh()
{
    Image* image = GetComponent<Image>();
    RectTransform* rect = GetComponent<RectTransform>();
    if (!image || !rect)
        return;
    const UiRect bounds = rect->rect();
    const Vector2 size{bounds.width, bounds.height};
    if (size.x <= 0.0f || size.y <= 0.0f || (std::abs(size.x - m_Size.x) < 0.5f && std::abs(size.y - m_Size.y) < 0.5f))
        return;
    m_Size = size;
    image->sprite = Picture(size.x, size.y, m_Radius);
}
