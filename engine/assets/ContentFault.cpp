/*
 * Turns content faults into text and builds the JSON pointers that say where a fault lies.
 * ToString joins the four parts of a fault and sends the finished line through PrintableText, so
 * the log and the joined description both get escaped text. PrintableText relies on Utf8Length to
 * tell whole characters from stray bytes. The functions share no state and can be called in any
 * order.
 */
#include "engine/assets/ContentFault.h"

#include "engine/log/Log.h"

#include <cstdio>

namespace engine
{
namespace
{
// The length of the well-formed UTF-8 sequence at `s[i]`, or 0 (overlong forms, surrogates and
// code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf;
    // Leads 0xc0 and 0xc1 are left out because they could only begin overlong forms; leads above
    // 0xf4 would pass U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        // The narrowed second byte does the finer checks: after 0xe0 a value below 0xa0 is
        // overlong, and after 0xed one above 0x9f is a surrogate.
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    }
    else
        return 0;
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (i + length > s.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf)
            return 0;
    return length;
}
} // namespace

std::string PrintableText(std::string_view text)
{
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f)
        {
            out += static_cast<char>(c);
            ++i;
        }
        else if (std::size_t length = c >= 0x80 ? Utf8Length(text, i) : 0; length > 0)
        {
            out.append(text.substr(i, length));
            i += length;
        }
        else
        {
            out += c < 0x80 ? "\\u00" : "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        }
    }
    return out;
}

std::string ContentFault::ToString() const
{
    std::string text = file;
    text += ": ";
    text += pointer.empty() ? std::string("(document)") : pointer;
    text += ": ";
    text += problem;
    if (!expected.empty())
    {
        text += "; expected ";
        text += expected;
    }
    return PrintableText(text);
}

std::string FaultNumber(float value)
{
    char text[32];
    // %g keeps six significant digits, which hides the widening error: 0.3f is about 0.30000001192
    // as a double and prints as 0.3.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void LogContentFaults(const ContentFaults& faults)
{
    for (const ContentFault& fault : faults)
        Log::Error("Content: " + fault.ToString());
}

std::string DescribeContentFaults(const ContentFaults& faults)
{
    std::string text;
    for (const ContentFault& fault : faults)
        text += (text.empty() ? "" : "\n") + fault.ToString();
    return text;
}

void AppendPointerToken(std::string& pointer, std::string_view key)
{
    pointer += '/';
    for (char ch : key)
    {
        // One pass over the key means an inserted "~" is not escaped again: "a/b~" is appended as
        // "/a~1b~0".
        if (ch == '~')
            pointer += "~0";
        else if (ch == '/')
            pointer += "~1";
        else
            pointer += ch;
    }
}
} // namespace engine
