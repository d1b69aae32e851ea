#pragma once
// UTF-8 decoding for text layout. Malformed input (stray continuation bytes, truncated or
// overlong sequences, surrogates, values above U+10FFFF) decodes to U+FFFD, one per bad byte, and
// never reads past the end.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{
namespace Utf8
{
inline constexpr uint32_t kReplacement = 0xFFFD;

// Appends the code points of `text` to `out` (not cleared).
inline void Decode(std::string_view text, std::vector<uint32_t>& out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        const unsigned char c = s[i];
        int length = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if (c < 0x80)
        {
            out.push_back(c);
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
        {
            length = 2;
            cp = c & 0x1F;
            minimum = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            length = 3;
            cp = c & 0x0F;
            minimum = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            length = 4;
            cp = c & 0x07;
            minimum = 0x10000;
        }
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= n;
        for (int k = 1; ok && k < length; ++k)
        {
            const unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok)
        {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
}
} // namespace Utf8
} // namespace engine
