/*
 * Connects the C++ side of the data folder to the browser's two stores, with calls crossing
 * between the languages both ways. MountAndLoad hands the folder to the JavaScript half, whose
 * asynchronous load ends in an exported C function that leads to OnLoaded; there the localStorage
 * copy replaces the preferences file before the game's callback runs. Later saves go from
 * RequestSync to the page's sync function and come back through OnSynced, which counts and logs.
 * Until a load has succeeded, RequestSync does nothing, because s_Persistent starts out false.
 */
#include "WebStorage.h"

#include "engine/log/Log.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

extern "C" {
EMSCRIPTEN_KEEPALIVE void varnock_web_storage_loaded(int ok, const char* error)
{
    varnock::web::WebStorage::OnLoaded(ok != 0, error);
}
EMSCRIPTEN_KEEPALIVE void varnock_web_storage_synced(int ok, const char* error)
{
    varnock::web::WebStorage::OnSynced(ok != 0, error);
}
}

// The JavaScript half. State lives on Module.varnockStorage so that the queue survives between
// calls; errors travel back as text for the engine's log.
EM_JS(void, varnock_js_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    Module.varnockStorage = { running: false, queued: false };
    function report(fn, err) {
        var text = err ? String(err && err.message || err) : "";
        // stringToNewUTF8 allocates on the heap, and the text is freed as soon as fn returns, so
        // the C++ side must not keep the pointer. An empty text travels as 0, which the C++ side
        // logs as "unknown error".
        var ptr = text ? stringToNewUTF8(text) : 0;
        fn(err ? 0 : 1, ptr);
        if (ptr) _free(ptr);
    }
    try {
        // The mount point has to exist before a file system can be mounted on it.
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        // Returning here leaves `sync` undefined, which is why varnock_js_storage_sync tests for
        // it before calling.
        report(_varnock_web_storage_loaded, e);
        return;
    }
    FS.syncfs(true, function(err) { report(_varnock_web_storage_loaded, err); });
    Module.varnockStorage.sync = function() {
        var s = Module.varnockStorage;
        // One flag is enough for many requests: three that arrive during a sync lead to a single
        // further one.
        if (s.running) { s.queued = true; return; }
        s.running = true;
        FS.syncfs(false, function(err) {
            // Cleared before the queued sync starts, or that call would see a sync running and
            // merely queue itself again.
            s.running = false;
            report(_varnock_web_storage_synced, err);
            if (s.queued) { s.queued = false; s.sync(); }
        });
    };
    // Leaving the page (closing the tab, switching away on a phone) saves what is not saved yet.
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") Module.varnockStorage.sync();
    });
    window.addEventListener("pagehide", function() { Module.varnockStorage.sync(); });
});

EM_JS(void, varnock_js_storage_sync, (), {
    if (Module.varnockStorage && Module.varnockStorage.sync) Module.varnockStorage.sync();
});

EM_JS(int, varnock_js_storage_busy, (), {
    var s = Module.varnockStorage;
    return s && (s.running || s.queued) ? 1 : 0;
});

// The preferences file's copy in localStorage: written synchronously by the browser. Returns 1 when
// it was stored (0: no localStorage, or it refused: full, private mode).
EM_JS(int, varnock_js_prefs_store, (const char* text), {
    try {
        localStorage.setItem("varnock/preferences.json", UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The copy, or null when there is none (the caller frees it).
EM_JS(char*, varnock_js_prefs_load, (), {
    var text = null;
    try {
        text = localStorage.getItem("varnock/preferences.json");
    } catch (e) {
        text = null;
    }
    return text === null ? 0 : stringToNewUTF8(text);
});

namespace varnock::web
{
namespace
{
std::string PreferencesFile()
{
    return std::string(WebStorage::kDataFolder) + "/preferences.json";
}
} // namespace

void WebStorage::AfterPreferencesWrite()
{
    std::ifstream in(PreferencesFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // `in` is false when the file could not be opened; the copy stored earlier then stays as it
    // was.
    if (in && varnock_js_prefs_store(text.str().c_str()))
        ++s_PreferenceCopies;
    else
        engine::Log::Warning("The preferences could not be copied to localStorage: a change made just before the "
                             "page is left may be lost");
    RequestSync();
}

void WebStorage::RestorePreferences()
{
    char* copy = varnock_js_prefs_load();
    if (!copy)
        return;
    std::ofstream out(PreferencesFile(), std::ios::binary | std::ios::trunc);
    out << copy;
    std::free(copy);
    if (!out)
        engine::Log::Error("The preferences' copy from localStorage could not be written to " + PreferencesFile());
}
void WebStorage::MountAndLoad(void (*onLoaded)())
{
    // Set before mounting, because a mount that throws reports back at once, inside the call
    // below, and OnLoaded reads this pointer.
    s_OnLoaded = onLoaded;
    varnock_js_storage_mount(kDataFolder);
}

void WebStorage::RequestSync()
{
    if (s_Persistent)
        varnock_js_storage_sync();
}

bool WebStorage::SyncBusy()
{
    return varnock_js_storage_busy() != 0;
}

void WebStorage::OnLoaded(bool ok, const char* error)
{
    s_Loaded = true;
    s_Persistent = ok;
    if (!ok)
        engine::Log::Error(std::string("The data folder could not be loaded from IndexedDB (") +
                           (error ? error : "unknown error") +
                           "): preferences and the analytics log last for this visit only");
    // Also runs after a failed load, and must come before the callback so that the game's first
    // read finds the restored file.
    RestorePreferences();
    if (s_OnLoaded)
        s_OnLoaded();
}

void WebStorage::OnSynced(bool ok, const char* error)
{
    if (ok)
    {
        ++s_CompletedSyncs;
        return;
    }
    ++s_FailedSyncs;
    engine::Log::Error(std::string("Saving the data folder to IndexedDB failed (") +
                       (error ? error : "unknown error") + "); the next save tries again");
}
} // namespace varnock::web
