#pragma once
// Texture2D: an RGBA8 image (sRGB colour values, straight alpha) that materials sample. Shared and
// immutable once handed to materials; the GPU backend uploads it once per id and version.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Texture2D
{
public:
    Texture2D(int width, int height);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // width × height texels, 4 bytes each, row 0 first (sampled at v = 0).
    std::vector<uint8_t>& Pixels() { return m_Pixels; }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    uint64_t Id() const { return m_Id; }
    uint32_t Version() const { return m_Version; }
    // Call after editing Pixels() so that the backend uploads the new texels.
    void Touch() { ++m_Version; }

    // Reads a PNG, JPEG, TGA or BMP file. Returns null and sets `error` ("file: what") on failure.
    static std::shared_ptr<Texture2D> Load(const std::string& path, std::string& error);
    // A white disc with a soft edge on transparent texels (particles).
    static std::shared_ptr<const Texture2D> SoftDisc();

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
    uint64_t m_Id;
    uint32_t m_Version = 1;
};
} // namespace engine
