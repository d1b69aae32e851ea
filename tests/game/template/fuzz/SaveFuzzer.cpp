// libFuzzer target for the template's save file reader. An input is the bytes of a save file.
// Whatever the bytes, reading must accept them or refuse them with a message (never crash, hang or
// touch memory it should not); an accepted file holds a level index in range, and writing it back
// reads back as the same index.
#include "game/template/SaveDatas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveDatas read;
    read.m_LevelIndex = -7; // a refused file must leave it alone
    std::string error;
    if (!SaveDatas::FromJson(text, read, error))
    {
        if (error.empty() || read.m_LevelIndex != -7)
            std::abort();
        return 0;
    }
    if (read.m_LevelIndex < 0 || read.m_LevelIndex > SaveDatas::kMaxLevelIndex)
        std::abort();
    SaveDatas again;
    if (!SaveDatas::FromJson(read.ToJson(), again, error) || again.m_LevelIndex != read.m_LevelIndex)
        std::abort();
    return 0;
}
