/*
 * Checks the pixel buffer against the given size, copies it with full alpha and writes the copy
 * through stb_image_write.
 */
#include "engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine
{
bool PngWriter::Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                      std::string& error)
{
    // Widening before the multiplication keeps the byte count from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    {
        error = path + ": no pixels to write";
        return false;
    }
    // The copy leaves the caller's pixels untouched and drops bytes beyond the image; each fourth
    // byte, the alpha, is then set to 255.
    std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<long>(width) * height * 4);
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4))
    {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}
} // namespace engine
