#pragma once
// Writes RGBA8 pixels (rows top first) to a PNG file; screenshots of the window.

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
namespace PngWriter
{
// False (with `error` set) when the file cannot be written. The alpha channel is written opaque.
bool Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error);
} // namespace PngWriter
} // namespace engine
