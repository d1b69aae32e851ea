#pragma once
// Sprite: an RGBA8 picture an Image can show. Shared by the images that show it; its texture is
// registered with the interface while the sprite lives.
//
// Pixels are rows of r g b a bytes, straight alpha, the TOP row first (as image files store them).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Sprite
{
public:
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // A sprite of width x height texels from `rgba` (4 bytes per texel). Returns null, with an
    // error logged, when the size does not match the pixel count.
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // Loads a PNG (or any format stb_image reads). Returns null, with an error naming the file
    // and the reason, when it cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& path);

    const std::string& name() const { return m_Name; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    uint32_t textureId() const { return m_TextureId; }
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }

    // Replaces the pixels (same size); the texture's version changes so the renderer re-uploads.
    bool SetPixels(std::vector<uint8_t> rgba);

private:
    Sprite() = default;

    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    uint32_t m_TextureId = 0;
    uint32_t m_Version = 1;
};
} // namespace engine
