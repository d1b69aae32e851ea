#pragma once
// One fault found in content: which file, where in it (a JSON pointer), what is wrong and what was
// expected. Loading collects every fault it finds instead of stopping at the first.

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
struct ContentFault
{
    std::string file;    // relative to the content folder, "prefabs/Gate.json"
    std::string pointer; // RFC 6901 JSON pointer into the file; "" is the whole document
    std::string problem; // what is wrong, "a gate multiplier below 1 (0.5)"
    std::string expected;

    // "prefabs/Gate.json: /root/components/0/m_Multiplier: a gate multiplier below 1 (0.5); expected 1 or more",
    // printable (PrintableText) whatever bytes the file held.
    std::string ToString() const;
    friend bool operator==(const ContentFault&, const ContentFault&) = default;
};

using ContentFaults = std::vector<ContentFault>;

// Writes every fault to the log as an error, for a program that refuses to start on them.
void LogContentFaults(const ContentFaults& faults);
// Every fault's text, one a line (for an error message that lists them).
std::string DescribeContentFaults(const ContentFaults& faults);

// A float in a fault's text as a designer wrote it: "0.3", "-2", "270" (not the double it widens to).
std::string FaultNumber(float value);

// `text` safe to print: well-formed UTF-8 kept, control characters (NUL included) written "\u0000"
// and bytes that are not UTF-8 "\xff", so a message is never cut short or garbled by what it quotes.
std::string PrintableText(std::string_view text);

// Appends `key` to a JSON pointer, escaping "~" and "/" as the pointer syntax requires.
void AppendPointerToken(std::string& pointer, std::string_view key);
} // namespace engine
