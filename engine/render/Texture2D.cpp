/*
 * Creates textures that are blank white, decoded by stb_image or generated as a soft disc. Both
 * factories go through the constructor, which sizes the texels and takes the next id from an
 * atomic counter, then overwrite the texels in place.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// Private copies of stb's functions, so another module's stb implementation cannot clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_PSD
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_GIF
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine
{
namespace
{
std::atomic<uint64_t> s_NextTextureId{1};
}

Texture2D::Texture2D(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<std::size_t>(width) * height * 4, 255),
      m_Id(s_NextTextureId++)
{
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string& error)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for four channels whatever the file holds, so its buffer has exactly
    // the w * h * 4 bytes copied below.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
    {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    std::memcpy(texture->m_Pixels.data(), data, texture->m_Pixels.size());
    stbi_image_free(data);
    return texture;
}
std::shared_ptr<const Texture2D> Texture2D::SoftDisc()
{
    // Built on the first call; later calls share the same texture.
    static const std::shared_ptr<const Texture2D> disc = [] {
        const int n = 64;
        auto t = std::make_shared<Texture2D>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                // Texel centres mapped to -1..1: x = 0 gives about -0.984, x = 63 about 0.984.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                float r = std::sqrt(dx * dx + dy * dy);
                // Full inside half the radius, then a smooth fall to zero at the edge.
                float k = std::clamp((1.0f - r) / 0.5f, 0.0f, 1.0f);
                k = k * k * (3.0f - 2.0f * k);
                // Only alpha changes; the colour stays the constructor's 255. At r = 0.75, k is
                // 0.5 before and after smoothing, which stores 128.
                t->m_Pixels[(static_cast<std::size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(k * 255.0f + 0.5f);
            }
        return t;
    }();
    return disc;
}
} // namespace engine
