#include "engine/assets/ContentFault.h"

#include "engine/log/Log.h"

#include <cstdio>

namespace engine
{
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
    return text;
}

std::string FaultNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void LogContentFaults(const ContentFaults& faults)
{
    for (const ContentFault& fault : faults)
        Log::Error("Content: " + fault.ToString());
}

void AppendPointerToken(std::string& pointer, std::string_view key)
{
    pointer += '/';
    for (char ch : key)
    {
        if (ch == '~')
            pointer += "~0";
        else if (ch == '/')
            pointer += "~1";
        else
            pointer += ch;
    }
}
} // namespace engine
