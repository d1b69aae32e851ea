#pragma once
// The preferences the game reads and writes: a static facade over one installed Preferences store.
//
// Until a host installs a store with Use(), the first call opens the default store at
// Preferences::DefaultFilePath() (in DataFolder::Path()). Every change is written durably at
// once; a failed write is logged by the store and the value stays in memory (see Preferences).
// Main thread only.

#include "engine/prefs/Preferences.h"

#include <string>

namespace engine
{
class PlayerPrefs
{
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Retries a write that failed earlier; nothing to do otherwise.
    static void Save();

    // Installs `store` (not owned; it must outlive its use here). nullptr uninstalls it and also
    // closes the lazily opened default store, so the next call reopens at the current data folder.
    static void Use(Preferences* store);
    // The store in use (opening the default one if none is installed).
    static Preferences& Store();
};
} // namespace engine
