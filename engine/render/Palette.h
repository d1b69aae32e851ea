#pragma once
// Palette: the game's named colours, kept in content (content/palette.txt) so the look is tuned
// without code. The file holds one sRGB hex colour per line as a designer picks them, with
// optional alpha; blank lines and lines starting with // are ignored:
//   ally           #2f7bff
//   gate_positive  #35c8ff8c
// Get returns them in linear space, ready for materials. (A plain text file: content's JSON is
// reserved for the asset database.)

#include "engine/math/Types.h"

#include <string>
#include <vector>

namespace engine
{
class Palette
{
public:
    // Replaces the palette with the file's colours. On a malformed file nothing changes and
    // `error` says where and what ("palette.txt:7: ...").
    static bool Load(const std::string& path, std::string& error);
    static bool Parse(const std::string& text, const std::string& sourceName, std::string& error);

    // The colour (linear), or `fallback` with one error logged per missing name.
    static Color Get(const std::string& name, const Color& fallback = Color{1.0f, 0.0f, 1.0f, 1.0f});
    // The colour as written (sRGB, not linearised): for the interface, which draws display values.
    static Color GetDisplay(const std::string& name, const Color& fallback = Color{1.0f, 0.0f, 1.0f, 1.0f});
    static bool Has(const std::string& name);
    // No colours (nothing loaded yet, or cleared).
    static bool IsEmpty() { return Entries().empty(); }
    static void Clear();

    // "#rrggbb" or "#rrggbbaa" to its components in [0, 1], as written (sRGB). False when malformed.
    static bool FromHex(const std::string& hex, Color& out);
    static float SrgbToLinear(float c);

private:
    struct Entry
    {
        std::string name;
        Color linear;
        Color display;
    };
    static std::vector<Entry>& Entries();
    static const Entry* Find(const std::string& name);
    static std::vector<std::string>& Reported();
};
} // namespace engine
