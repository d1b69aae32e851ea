/*
 * Builds sprites from raw pixels or an image file and keeps the texture registry informed of their
 * pixel buffers. Load decodes and passes on to Create, so both paths share one size check and one
 * registration. The id obtained there serves later updates and is released by the destructor.
 */
#include "engine/ui/Sprite.h"

#include "engine/log/Log.h"
#include "engine/ui/UiTextureRegistry.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine
{
std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, std::vector<uint8_t> rgba)
{
    // The product is formed in size_t, since 30000 x 30000 x 4 already exceeds a 32-bit int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        Log::Error("Sprite \"" + name + "\": " + std::to_string(width) + " x " + std::to_string(height) +
                   " needs " + std::to_string(std::max(width, 0) * std::max(height, 0) * 4) + " bytes of RGBA, got " +
                   std::to_string(rgba.size()));
        return nullptr;
    }
    std::shared_ptr<Sprite> s(new Sprite());
    s->m_Name = std::move(name);
    s->m_Width = width;
    s->m_Height = height;
    // Must precede registration, which is handed the address of the sprite's own buffer.
    s->m_Pixels = std::move(rgba);
    s->m_TextureId = UiTextureRegistry::Register({0, width, height, UiTextureFormat::RGBA8, s->m_Pixels.data(), s->m_Version});
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the file holds, so the byte count below fits.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
    {
        const char* reason = stbi_failure_reason();
        Log::Error("Sprite file \"" + path + "\" could not be read: " + (reason ? reason : "unknown error"));
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return Create(path, w, h, std::move(pixels));
}

Sprite::~Sprite()
{
    // An id of 0 means that nothing was registered.
    if (m_TextureId)
        UiTextureRegistry::Unregister(m_TextureId);
}

bool Sprite::SetPixels(std::vector<uint8_t> rgba)
{
    if (rgba.size() != m_Pixels.size())
    {
        Log::Error("Sprite \"" + m_Name + "\": SetPixels needs " + std::to_string(m_Pixels.size()) + " bytes, got " +
                   std::to_string(rgba.size()));
        return false;
    }
    m_Pixels = std::move(rgba);
    ++m_Version;
    // The move replaced the buffer, so the registry needs the new address along with the raised
    // version.
    UiTextureRegistry::Update({m_TextureId, m_Width, m_Height, UiTextureFormat::RGBA8, m_Pixels.data(), m_Version});
    return true;
}
} // namespace engine
