#pragma once
// WebStorage: the user data folder of the browser build, kept in IndexedDB through emscripten's
// IDBFS.
//
// The folder is mounted at kDataFolder and filled from IndexedDB before the game starts, so the
// preferences and the analytics log of earlier visits are there when the game first reads them.
// Files are written to memory by ordinary file calls; RequestSync() copies the folder to
// IndexedDB in the background. A write is durable once the sync that follows it has completed:
// the preferences store asks for a sync after every write, and the host also syncs when the page
// is hidden or closed and every few seconds while it runs (for the analytics log).
//
// The preferences are small and must be durable when a write returns, as they are on the desktop:
// an IndexedDB sync finishes only later, and one started as the page is left is lost. So every
// write of the preferences file is also copied into localStorage, which the browser writes before
// setItem returns; at load, that copy (always the newest) replaces the file IndexedDB brought back.
//
// Syncs never overlap: a request while one is running runs one more sync after it, which picks up
// every change made in the meantime. A failed sync is logged and retried by the next request.

namespace varnock::web
{
class WebStorage
{
public:
    static constexpr const char* kDataFolder = "/varnock-data";

    // Mounts the folder and starts loading it; calls `onLoaded` once loading is done (also when
    // IndexedDB is unavailable: the error is logged and the game runs with a folder that lasts
    // for this visit only). Call once.
    static void MountAndLoad(void (*onLoaded)());
    // Copies the folder to IndexedDB (now, or right after the sync in progress).
    static void RequestSync();
    // After each write of the preferences file: its copy in localStorage, then a sync.
    static void AfterPreferencesWrite();

    static bool Loaded() { return s_Loaded; }
    static bool Persistent() { return s_Persistent; }
    static int CompletedSyncs() { return s_CompletedSyncs; }
    static int FailedSyncs() { return s_FailedSyncs; }
    // Copies written to localStorage, and whether the last one failed (storage full or refused).
    static int PreferenceCopies() { return s_PreferenceCopies; }
    // True while a sync runs or one is queued behind it.
    static bool SyncBusy();

    // Called from JavaScript when loading and syncing finish.
    static void OnLoaded(bool ok, const char* error);
    static void OnSynced(bool ok, const char* error);

private:
    static inline void (*s_OnLoaded)() = nullptr;
    static inline bool s_Loaded = false;
    static inline bool s_Persistent = false;
    static inline int s_PreferenceCopies = 0;
    static inline int s_CompletedSyncs = 0;
    static inline int s_FailedSyncs = 0;
    static void RestorePreferences();
};
} // namespace varnock::web
