#include "WebTestHook.h"

#include "WebStorage.h"

#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

namespace varnock::web
{
void WebTestHook::AfterFrame(int width, int height, double nowMs)
{
    WebTestState& s = s_State;
    ++s.frames;
    if (s.firstFrameMs < 0.0)
        s.firstFrameMs = nowMs;
    if (!s.samplesRequested)
        return;
    s.samplesRequested = false;
    s.samplesFrame = s.frames;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int row = 0; row < WebTestState::kGrid; ++row)
        for (int col = 0; col < WebTestState::kGrid; ++col)
        {
            const int x = (2 * col + 1) * width / (2 * WebTestState::kGrid);
            const int y = (2 * row + 1) * height / (2 * WebTestState::kGrid);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, s.samples[row * WebTestState::kGrid + col].data());
        }
}
} // namespace varnock::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void varnock_test_set_pref(const char* key, int value)
{
    engine::PlayerPrefs::SetInt(key, value);
}

// Plays a haptic of a kind (engine::HapticTypes' order) through the engine, switch included.
EMSCRIPTEN_KEEPALIVE void varnock_test_play_haptic(int type)
{
    engine::Haptics::Play(static_cast<engine::HapticTypes>(type));
}

EMSCRIPTEN_KEEPALIVE void varnock_test_set_haptics_allowed(int allowed)
{
    engine::Haptics::SetHapticsAllowed(allowed != 0);
}

EMSCRIPTEN_KEEPALIVE int varnock_test_has_pref(const char* key)
{
    return engine::PlayerPrefs::HasKey(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int varnock_test_get_pref(const char* key)
{
    return engine::PlayerPrefs::GetInt(key);
}

// Asks for a pixel readback after the next frame.
EMSCRIPTEN_KEEPALIVE void varnock_test_request_samples()
{
    varnock::web::WebTestHook::State().samplesRequested = true;
}

// The state as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* varnock_test_state()
{
    using varnock::web::WebStorage;
    using varnock::web::WebTestState;
    const WebTestState& s = varnock::web::WebTestHook::State();
    static std::string json;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"frames\":%llu,\"presses\":%d,\"releases\":%d,\"moves\":%d,\"lastPress\":[%.1f,%.1f],"
                  "\"lastRelease\":[%.1f,%.1f],\"firstFrameMs\":%.1f,\"prefsAtStart\":%d,\"fontFaces\":%d,\"hapticsPlayed\":%d,\"lastFrameCpuMs\":%.2f,"
                  "\"storage\":{\"persistent\":%s,\"completedSyncs\":%d,\"failedSyncs\":%d,\"busy\":%s},"
                  "\"samplesFrame\":%llu,\"samples\":[",
                  static_cast<unsigned long long>(s.frames), s.presses, s.releases, s.moves, s.lastPress.x,
                  s.lastPress.y, s.lastRelease.x, s.lastRelease.y, s.firstFrameMs, s.prefsAtStart, s.fontFaces, s.hapticsPlayed, s.lastFrameCpuMs,
                  WebStorage::Persistent() ? "true" : "false", WebStorage::CompletedSyncs(),
                  WebStorage::FailedSyncs(), WebStorage::SyncBusy() ? "true" : "false",
                  static_cast<unsigned long long>(s.samplesFrame));
    json = buffer;
    for (size_t i = 0; i < s.samples.size(); ++i)
    {
        const auto& p = s.samples[i];
        std::snprintf(buffer, sizeof buffer, "%s[%d,%d,%d,%d]", i ? "," : "", p[0], p[1], p[2], p[3]);
        json += buffer;
    }
    json += "]}";
    return json.c_str();
}
}
