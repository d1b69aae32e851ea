// libFuzzer target: any bytes as a session record and as a bare pointer record. Either is refused
// with a message, or read; what is read writes back to text that reads again to the same records.
#include "game/devtools/SessionRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    varnock::devtools::MouseDataSave save;
    if (varnock::devtools::MouseDataSaveFromText(text, save, error))
    {
        varnock::devtools::MouseDataSave again;
        if (!varnock::devtools::MouseDataSaveFromText(varnock::devtools::MouseDataSaveToText(save), again, error) ||
            !(again.m_MouseRecord == save.m_MouseRecord))
            std::abort();
    }
    else if (error.empty())
        std::abort(); // a refusal always says why
    varnock::devtools::SessionRecord record;
    error.clear();
    if (varnock::devtools::SessionRecordFromText(text, record, error))
    {
        varnock::devtools::SessionRecord again;
        if (!varnock::devtools::SessionRecordFromText(varnock::devtools::SessionRecordToText(record), again, error) ||
            !(again.input.m_MouseRecord == record.input.m_MouseRecord) || again.seed != record.seed ||
            again.content != record.content)
            std::abort();
    }
    else if (error.empty())
        std::abort();
    return 0;
}
