/*
 * Reads lines of name and hex colour into one process-wide list and answers lookups by name. Load
 * reads the file's text and hands it to Parse, which builds a fresh list and swaps it in once the
 * last line has passed. Each entry holds its colour twice, linear and as written. Lookups scan
 * that list, while a second list remembers which missing names were already logged.
 */
#include "engine/render/Palette.h"

#include "engine/log/Log.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine
{
std::vector<Palette::Entry>& Palette::Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

// The pointer leads into the list itself, so it must not be kept across Parse or Clear.
const Palette::Entry* Palette::Find(const std::string& name)
{
    for (const Entry& e : Entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

std::vector<std::string>& Palette::Reported()
{
    static std::vector<std::string> reported;
    return reported;
}

float Palette::SrgbToLinear(float c)
{
    // Near black the sRGB curve is a straight line and above that a power: 0.5 becomes about
    // 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

bool Palette::FromHex(const std::string& hex, Color& out)
{
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#')
        return false;
    float v[4] = {0, 0, 0, 1};
    // i runs over 0, 2, 4 and, with alpha, 6; the two digits sit at i + 1 and i + 2. In #2f7bff
    // the first pair gives 2 * 16 + 15 = 47, so red is 47 / 255, about 0.184.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        unsigned value = 0;
        for (std::size_t k = 1; k <= 2; ++k)
        {
            char ch = hex[i + k];
            unsigned d = ch >= '0' && ch <= '9'   ? static_cast<unsigned>(ch - '0')
                         : ch >= 'a' && ch <= 'f' ? static_cast<unsigned>(ch - 'a' + 10)
                         : ch >= 'A' && ch <= 'F' ? static_cast<unsigned>(ch - 'A' + 10)
                                                  : 16u;
            if (d > 15)
                return false;
            value = value * 16 + d;
        }
        v[i / 2] = static_cast<float>(value) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool Palette::Load(const std::string& path, std::string& error)
{
    // Binary mode can leave carriage returns in the text; Parse's word reads skip them as
    // whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

bool Palette::Parse(const std::string& text, const std::string& sourceName, std::string& error)
{
    std::vector<Entry> parsed;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        std::istringstream words(line);
        std::string name, hex, extra;
        if (!(words >> name) || name.rfind("//", 0) == 0)
            continue;
        auto fail = [&](const std::string& what) {
            error = sourceName + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        Color c;
        if (!(words >> hex))
            return fail("'" + name + "' has no colour (expected: name #rrggbb)");
        if (!FromHex(hex, c))
            return fail("'" + name + "': expected #rrggbb or #rrggbbaa, got '" + hex + "'");
        if (words >> extra)
            return fail("'" + name + "': unexpected '" + extra + "' after the colour");
        for (const Entry& entry : parsed)
            if (entry.name == name)
                return fail("'" + name + "' is defined twice");
        // Alpha is not gamma encoded, so it goes in unconverted.
        parsed.push_back({name, {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a}, c});
    }
    Entries() = std::move(parsed);
    // Names the new palette lacks may be logged once more.
    Reported().clear();
    return true;
}

Color Palette::Get(const std::string& name, const Color& fallback)
{
    if (const Entry* e = Find(name))
        return e->linear;
    for (const std::string& r : Reported())
        if (r == name)
            return fallback;
    Reported().push_back(name);
    Log::Error("palette: no colour named '" + name + "'");
    return fallback;
}

Color Palette::GetDisplay(const std::string& name, const Color& fallback)
{
    if (const Entry* e = Find(name))
        return e->display;
    // Find has just failed, so Get logs the name if needed and returns the fallback unchanged.
    return Get(name, fallback);
}

bool Palette::Has(const std::string& name)
{
    return Find(name) != nullptr;
}

void Palette::Clear()
{
    Entries().clear();
    Reported().clear();
}
} // namespace engine
