/*
 * Forwards the static calls to one process-wide Preferences store, chosen anew by Store() on each
 * call, so Use() takes effect from the next call on.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

namespace engine
{
namespace
{
struct Installed
{
    Preferences* store = nullptr;
    std::unique_ptr<Preferences> fallback; // the default store, opened on first use
};

Installed& Current()
{
    static Installed installed;
    return installed;
}
} // namespace

void PlayerPrefs::Use(Preferences* store)
{
    Installed& c = Current();
    c.store = store;
    // Installing a store leaves an already opened fallback alive; only nullptr destroys it, and
    // references to it from an earlier Store() then dangle.
    if (!store)
        c.fallback.reset();
}

Preferences& PlayerPrefs::Store()
{
    Installed& c = Current();
    if (c.store)
        return *c.store;
    // Opening the fallback loads its file at once, so the first call may block on the disk.
    if (!c.fallback)
        c.fallback = std::make_unique<Preferences>(Preferences::DefaultFilePath());
    return *c.fallback;
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    return Store().HasKey(key);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value)
{
    Store().SetInt(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key)
{
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll()
{
    Store().DeleteAll();
}
void PlayerPrefs::Save()
{
    Store().Save();
}
} // namespace engine
