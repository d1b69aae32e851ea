#pragma once
// NumberFormat: the interface's number texts. A format holds "{0}" (and "{1}") where the numbers
// go: "${0}", "X{0} REWARD", "ROUND {0}/{1}". Every place of a placeholder is filled; a format
// without one shows the format alone, and an empty format shows the plain number.

#include <cstdint>
#include <string>

class NumberFormat
{
public:
    // `format` with "{0}" replaced by `text` (and "{1}" by `second`).
    static std::string Apply(const std::string& format, const std::string& text, const std::string& second = "");
    // An integer in `format`; the plain decimal integer when the format is empty.
    static std::string Integer(const std::string& format, int64_t value);
    static std::string Integers(const std::string& format, int64_t first, int64_t second);
    // A float in general notation, the shortest form with up to 7 significant digits: 1.5, 2, 0.25.
    static std::string General(float value);
    // A whole number of seconds as "m:ss" (minutes 0 to 59 without a leading zero; hours dropped).
    static std::string MinutesSeconds(int32_t seconds);
};
