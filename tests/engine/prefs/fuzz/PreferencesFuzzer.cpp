// libFuzzer target for the preferences reader. An input is the bytes of a preferences file, opened
// by a store in a scratch folder of its own. Whatever the bytes, opening must load them or set them
// aside (never crash, hang or touch memory it should not); a file that loads is written back by one
// change and must then read back as exactly what the store held.
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace
{
const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnock-prefs-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The store's messages about bad files are expected here, thousands of times a second.
    static const bool muted = (engine::Log::SetSink([](const engine::LogLine&) {}), true);
    (void)muted;
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    const std::string file = (folder / "preferences.json").string();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::map<std::string, int> held;
    {
        engine::Preferences store(file);
        if (store.IsReadOnly() || store.Count() == 0)
            return 0;
        if (!store.SetInt("fuzz.written", 1))
            std::abort();
        held = store.Entries();
    }
    engine::Preferences reopened(file);
    if (reopened.Entries() != held)
    {
        std::fprintf(stderr, "a written store read back differently\n");
        std::abort();
    }
    return 0;
}
