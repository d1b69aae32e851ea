#pragma once
// SaveDatas: what the template's save file holds, the level index. The file is the JSON of this
// record, an object with the one number key "m_LevelIndex": {"m_LevelIndex":4}.
//
// Reading accepts exactly that: an object whose "m_LevelIndex" is a whole number from 0 to
// kMaxLevelIndex (other keys are ignored). Anything else — another JSON type, a fraction, a
// string, a negative or huge index, text that is not JSON — is refused with the JSON pointer and
// what is wrong.

#include <cstdint>
#include <string>
#include <string_view>

struct SaveDatas
{
    // No real player gets near it; far enough below INT32_MAX that the next level never overflows.
    static constexpr int32_t kMaxLevelIndex = 1000000;

    int32_t m_LevelIndex = 0;

    // {"m_LevelIndex":N}
    std::string ToJson() const;
    // False (and `out` untouched) with `error` like "/m_LevelIndex: expected a whole number from 0
    // to 1000000, found -3".
    static bool FromJson(std::string_view text, SaveDatas& out, std::string& error);
};
