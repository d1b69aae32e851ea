#include "WebTestHook.h"

#include "WebCanvas.h"
#include "WebStorage.h"

#include "apps/common/HostScene.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UI.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/flow/PlayButton.h"
#include "game/flow/VarnockGameMode.h"
#include "game/services/AnalyticsClient.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace varnock::web
{
void WebTestHook::AfterFrame(const WebCanvas& canvas, int samplesPerPixel, double nowMs)
{
    WebTestState& s = s_State;
    ++s.frames;
    s.canvasWidth = canvas.width();
    s.canvasHeight = canvas.height();
    s.pixelRatio = canvas.pixelRatio();
    s.devicePixelRatio = canvas.devicePixelRatio();
    s.samplesPerPixel = samplesPerPixel;
    if (s.firstFrameMs < 0.0)
        s.firstFrameMs = nowMs;
    if (!s_Enabled || !s.samplesRequested)
        return;
    s.samplesRequested = false;
    s.samplesFrame = s.frames;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int width = canvas.width(), height = canvas.height();
    for (int row = 0; row < WebTestState::kGrid; ++row)
        for (int col = 0; col < WebTestState::kGrid; ++col)
        {
            const int x = (2 * col + 1) * width / (2 * WebTestState::kGrid);
            const int y = (2 * row + 1) * height / (2 * WebTestState::kGrid);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, s.samples[row * WebTestState::kGrid + col].data());
        }
    s.probes.assign(s.probePoints.size(), {0, 0, 0, 0});
    for (size_t i = 0; i < s.probePoints.size(); ++i)
        glReadPixels(static_cast<int>(s.probePoints[i].x), static_cast<int>(s.probePoints[i].y), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, s.probes[i].data());
}
} // namespace varnock::web

namespace
{
using varnock::web::WebTestHook;

// What the page runs: "game" or the sandbox's name.
const char* SceneKind()
{
    varnock::HostScene* host = WebTestHook::Scene();
    if (!host)
        return "none";
    if (host->Game())
        return "game";
    if (host->Shooter())
        return "shooter";
    if (host->Level())
        return "level";
    if (host->Ads())
        return "ads";
    if (host->Pushable())
        return "pushable";
    return host->RenderDirector() ? "render" : "none";
}

// The game's part of the state: phase, crowds, shooter and the main menu's play button.
std::string GameJson()
{
    varnock::HostScene* host = WebTestHook::Scene();
    varnock::GameScene* game = host ? host->Game() : nullptr;
    if (!game)
        return "null";
    std::string phase = "none";
    if (VarnockGameMode* mode = game->Mode())
        phase = StarterKit::ToString(mode->GetCurrentPhase());
    const int allies = game->Allies() ? game->Allies()->CurrentUnitCount() : 0;
    const int enemies = game->Enemies() ? game->Enemies()->CurrentUnitCount() : 0;
    float shooterX = 0.0f;
    if (Player* player = game->Shooter())
        shooterX = player->LocalPhysicPosition().x; // where a drag slides it

    // The play button as a player would find it: active on screen, and a press at its centre is
    // routed by the event system to the button itself.
    std::string button = "null";
    std::vector<StarterKit::UI::PlayButton*> buttons;
    game->GetScene().FindObjectsOfType(buttons);
    for (StarterKit::UI::PlayButton* b : buttons)
    {
        engine::RectTransform* rect = b->gameObject()->GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        const engine::UiRect r = rect->ScreenRect();
        const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine::Graphic* hit = game->Events().Raycast(centre);
        const bool routed = hit && hit->gameObject()->GetComponentInParent<StarterKit::UI::PlayButton>() == b;
        char text[160];
        std::snprintf(text, sizeof text, "{\"rect\":[%.1f,%.1f,%.1f,%.1f],\"routed\":%s}", r.x, r.y, r.width, r.height,
                      routed ? "true" : "false");
        button = text;
        break;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"phase\":\"%s\",\"allies\":%d,\"enemies\":%d,\"shooterX\":%.3f,\"playButton\":%s}",
                  phase.c_str(), allies, enemies, shooterX, button.c_str());
    return text;
}
} // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void varnock_test_analytics_event(const char* name)
{
    if (WebTestHook::Enabled())
        AnalyticsClient::Get().AddCustomEvent(name);
}

EMSCRIPTEN_KEEPALIVE void varnock_test_set_pref(const char* key, int value)
{
    if (WebTestHook::Enabled())
        engine::PlayerPrefs::SetInt(key, value);
}

// Plays a haptic of a kind (engine::HapticTypes' order) through the engine, switch included.
EMSCRIPTEN_KEEPALIVE void varnock_test_play_haptic(int type)
{
    if (WebTestHook::Enabled())
        engine::Haptics::Play(static_cast<engine::HapticTypes>(type));
}

EMSCRIPTEN_KEEPALIVE void varnock_test_set_haptics_allowed(int allowed)
{
    if (WebTestHook::Enabled())
        engine::Haptics::SetHapticsAllowed(allowed != 0);
}

EMSCRIPTEN_KEEPALIVE int varnock_test_has_pref(const char* key)
{
    return WebTestHook::Enabled() && engine::PlayerPrefs::HasKey(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int varnock_test_get_pref(const char* key)
{
    return WebTestHook::Enabled() ? engine::PlayerPrefs::GetInt(key) : 0;
}

// Asks for a pixel readback after the next frame: the grid, and the points given so far since the
// last readback (screen pixels, origin bottom-left).
EMSCRIPTEN_KEEPALIVE void varnock_test_request_samples()
{
    if (WebTestHook::Enabled())
        WebTestHook::State().samplesRequested = true;
}

EMSCRIPTEN_KEEPALIVE void varnock_test_set_probes(const float* xy, int count)
{
    if (!WebTestHook::Enabled())
        return;
    std::vector<engine::Vector2>& points = WebTestHook::State().probePoints;
    points.clear();
    for (int i = 0; i < count; ++i)
        points.push_back({xy[2 * i], xy[2 * i + 1]});
}

// The state as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* varnock_test_state()
{
    using varnock::web::WebStorage;
    using varnock::web::WebTestState;
    if (!WebTestHook::Enabled())
        return "null";
    const WebTestState& s = WebTestHook::State();
    static std::string json;
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "{\"frames\":%llu,\"presses\":%d,\"releases\":%d,\"moves\":%d,\"lastPress\":[%.1f,%.1f],"
                  "\"lastRelease\":[%.1f,%.1f],\"firstFrameMs\":%.1f,\"prefsAtStart\":%d,\"fontFaces\":%d,\"hapticsPlayed\":%d,\"lastFrameCpuMs\":%.2f,"
                  "\"canvas\":[%d,%d],\"pixelRatio\":%.3f,\"devicePixelRatio\":%.3f,\"samplesPerPixel\":%d,"
                  "\"storage\":{\"persistent\":%s,\"completedSyncs\":%d,\"failedSyncs\":%d,\"busy\":%s,\"preferenceCopies\":%d},"
                  "\"samplesFrame\":%llu,\"scene\":\"%s\",\"game\":",
                  static_cast<unsigned long long>(s.frames), s.presses, s.releases, s.moves, s.lastPress.x,
                  s.lastPress.y, s.lastRelease.x, s.lastRelease.y, s.firstFrameMs, s.prefsAtStart, s.fontFaces, s.hapticsPlayed, s.lastFrameCpuMs,
                  s.canvasWidth, s.canvasHeight, s.pixelRatio, s.devicePixelRatio, s.samplesPerPixel,
                  WebStorage::Persistent() ? "true" : "false", WebStorage::CompletedSyncs(),
                  WebStorage::FailedSyncs(), WebStorage::SyncBusy() ? "true" : "false", WebStorage::PreferenceCopies(),
                  static_cast<unsigned long long>(s.samplesFrame), SceneKind());
    json = buffer;
    json += GameJson();
    auto pixels = [&](const char* name, const auto& list) {
        json += std::string(",\"") + name + "\":[";
        for (size_t i = 0; i < list.size(); ++i)
        {
            const auto& p = list[i];
            std::snprintf(buffer, sizeof buffer, "%s[%d,%d,%d,%d]", i ? "," : "", p[0], p[1], p[2], p[3]);
            json += buffer;
        }
        json += "]";
    };
    pixels("samples", s.samples);
    pixels("probes", s.probes);
    json += "}";
    return json.c_str();
}
}
