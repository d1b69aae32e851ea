/*
 * Builds display texts by putting decimal numbers into placeholder formats, and formats floats and
 * durations without a format string.
 */
#include "game/economy/NumberFormat.h"

#include <cstdio>

namespace
{
void ReplaceAll(std::string& text, const char* placeholder, const std::string& with)
{
    const std::string key(placeholder);
    // The search resumes after the inserted text, so a replacement that itself contains the
    // placeholder cannot loop forever.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + with.size()))
        text.replace(at, key.size(), with);
}
} // namespace

std::string NumberFormat::Apply(const std::string& format, const std::string& text, const std::string& second)
{
    std::string result = format;
    ReplaceAll(result, "{0}", text);
    ReplaceAll(result, "{1}", second);
    return result;
}

std::string NumberFormat::Integer(const std::string& format, int64_t value)
{
    // An empty format is handled here because Apply would return it unchanged, as an empty text.
    return format.empty() ? std::to_string(value) : Apply(format, std::to_string(value));
}

std::string NumberFormat::Integers(const std::string& format, int64_t first, int64_t second)
{
    return Apply(format, std::to_string(first), std::to_string(second));
}

std::string NumberFormat::General(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

std::string NumberFormat::MinutesSeconds(int32_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Whole hours fall away: 3725 seconds are 62 minutes and 5 seconds, 62 % 60 leaves 2, and the
    // text is "2:05".
    const int32_t minutes = (seconds / 60) % 60;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", static_cast<int>(minutes), static_cast<int>(seconds % 60));
    return buffer;
}
