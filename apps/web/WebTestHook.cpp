/*
 * Records what each frame drew and answers a test page's questions through exported C functions.
 * AfterFrame copies the canvas figures into the shared state and, when a readback was requested,
 * fetches pixels; varnock_test_state later prints that state, the storage counters and the
 * attached scene's live objects as one JSON text. A test sets its probe points, requests samples,
 * and then waits for samplesFrame to change before it uses the pixels. The exported functions
 * check Enabled() first, and when the hook is off they do nothing or return 0 or the text null.
 */
#include "WebTestHook.h"

#include "WebCanvas.h"
#include "WebStorage.h"

#include "apps/common/HostScene.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UI.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/flow/GamePhaseListener.h"
#include "game/flow/HomeButton.h"
#include "game/flow/PlayButton.h"
#include "game/flow/VarnockGameMode.h"
#include "game/services/AnalyticsClient.h"
#include "game/ui/RetryButton.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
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
    // The field starts at -1, so only the first frame passes this test and later ones leave the
    // time alone.
    if (s.firstFrameMs < 0.0)
        s.firstFrameMs = nowMs;
    // The figures above are kept up to date even with the hook off; just the readback, which makes
    // the CPU wait for the GPU, depends on it.
    if (!s_Enabled || !s.samplesRequested)
        return;
    s.samplesRequested = false;
    // `frames` was already raised for this frame, so the first frame drawn is number 1 and 0 can
    // keep meaning that no samples exist.
    s.samplesFrame = s.frames;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int width = canvas.width(), height = canvas.height();
    for (int row = 0; row < WebTestState::kGrid; ++row)
        for (int col = 0; col < WebTestState::kGrid; ++col)
        {
            // The centre of each grid cell, in whole numbers: with a width of 1000 and a grid of 5
            // the columns fall at 100, 300, 500, 700 and 900. Row 0 is the bottom one, since GL
            // counts y upwards.
            const int x = (2 * col + 1) * width / (2 * WebTestState::kGrid);
            const int y = (2 * row + 1) * height / (2 * WebTestState::kGrid);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, s.samples[row * WebTestState::kGrid + col].data());
        }
    // Sized to match the points, so that probes[i] answers probePoints[i]. The points are kept,
    // and a later request reads them again unless varnock_test_set_probes has replaced them.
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
    // The accessors are asked in a fixed order and the first that returns something names the
    // scene, so a host that has a game reports "game" whatever else it holds.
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

// `text` as a JSON string, quotes included.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character below; the unsigned value keeps it out of that branch.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\')
        {
            out += '\\';
            out += ch;
        }
        else if (byte < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        }
        else
            out += ch; // UTF-8 passes as it is
    }
    return out + "\"";
}

// The first active button of listener type T as a player would find it: on screen, and a press at
// its centre routed by the event system to the button itself; "null" when none is shown.
template <class T>
std::string ButtonJson(varnock::GameScene& game)
{
    std::vector<T*> buttons;
    game.GetScene().FindObjectsOfType(buttons);
    for (T* b : buttons)
    {
        // A button without a RectTransform has no place on screen, so the search goes on to the
        // next one.
        engine::RectTransform* rect = b->gameObject()->template GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        const engine::UiRect r = rect->ScreenRect();
        const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine::Graphic* hit = game.Events().Raycast(centre);
        // The raycast may hit a child of the button, such as its label, so the hit's parents are
        // searched too. The comparison with `b` makes it false when another button, or something
        // drawn on top, takes the press.
        const bool routed = hit && hit->gameObject()->template GetComponentInParent<T>() == b;
        char text[160];
        std::snprintf(text, sizeof text, "{\"rect\":[%.1f,%.1f,%.1f,%.1f],\"routed\":%s}", r.x, r.y, r.width, r.height,
                      routed ? "true" : "false");
        return text;
    }
    return "null";
}

// The phase screens shown (the objects a GamePhaseListener shows, active now), each with what it
// reads: its active texts, parents before children, as the player sees them.
std::string ScreensJson(varnock::GameScene& game)
{
    std::vector<StarterKit::GamePhaseListener*> listeners;
    game.GetScene().FindObjectsOfType(listeners);
    std::string json = "[";
    std::vector<engine::Text*> texts;
    for (StarterKit::GamePhaseListener* listener : listeners)
    {
        engine::GameObject* screen = listener->gameObject();
        // The text starts as a lone "[", so a longer one already holds a screen and needs a comma.
        if (json.size() > 1)
            json += ",";
        json += "{\"name\":" + JsonString(screen->GetName()) + ",\"texts\":[";
        screen->GetComponentsInChildren(texts);
        // Empty texts are skipped, so the position in the list cannot tell whether a comma is due;
        // this flag can.
        bool first = true;
        for (const engine::Text* text : texts)
        {
            if (text->text().empty())
                continue;
            json += (first ? "" : ",") + JsonString(text->text());
            first = false;
        }
        json += "]}";
    }
    return json + "]";
}

// The game's part of the state: phase, crowds, shooter, the screens shown and their buttons.
std::string GameJson()
{
    varnock::HostScene* host = WebTestHook::Scene();
    varnock::GameScene* game = host ? host->Game() : nullptr;
    if (!game)
        return "null";
    std::string phase = "none";
    if (VarnockGameMode* mode = game->Mode())
        phase = StarterKit::ToString(mode->GetCurrentPhase());
    // A crowd that does not exist counts as 0, so the JSON cannot tell it from an empty one.
    const int allies = game->Allies() ? game->Allies()->CurrentUnitCount() : 0;
    const int enemies = game->Enemies() ? game->Enemies()->CurrentUnitCount() : 0;
    float shooterX = 0.0f;
    float charge = 0.0f; // the share of a full burst charged (the HUD's pips), 1 when full
    if (Player* player = game->Shooter())
    {
        shooterX = player->LocalPhysicPosition().x; // where a drag slides it
        // The floor of 1 avoids dividing by zero when the burst is 0. A raw charge of 3 with a
        // burst of 4 gives 0.75.
        charge = player->RawCharge() / static_cast<float>(std::max(1, player->CurrentMaxBurst()));
    }

    // The text stops right after the playButton key; the first ButtonJson below supplies its
    // value, and the last line closes the object. A member added here has to go before that key.
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"phase\":\"%s\",\"allies\":%d,\"enemies\":%d,\"shooterX\":%.3f,\"charge\":%.3f,\"playButton\":",
                  phase.c_str(), allies, enemies, shooterX, charge);
    std::string json = text;
    json += ButtonJson<StarterKit::UI::PlayButton>(*game);
    json += ",\"homeButton\":" + ButtonJson<StarterKit::UI::HomeButton>(*game);
    json += ",\"retryButton\":" + ButtonJson<RetryButton>(*game);
    json += ",\"screens\":" + ScreensJson(*game);
    return json + "}";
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
    // A 0 may be a stored value or mean that the hook is off; varnock_test_has_pref returning 1
    // shows that the key is there.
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
    // Each call replaces the whole list. `xy` holds x and y in turn, so a count of 2 reads four
    // floats, and a count of 0 just clears the points. The values are copied, so the page may
    // release its array after the call.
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
    // Static, so that the characters outlive the return; the next call overwrites them and may
    // move them.
    static std::string json;
    char buffer[1024];
    // Ends at the "game" key with the object still open: GameJson supplies the value, then the
    // pixel lists and the closing brace follow. The arguments must keep the order of the format's
    // placeholders.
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
    // Assigning drops the previous call's text and copies the buffer, which the lambda below then
    // reuses for single pixels.
    json = buffer;
    json += GameJson();
    // Appends a member with its leading comma, such as ,"probes":[[12,200,7,255]]. The parameter
    // is generic because the samples are a fixed array and the probes a vector.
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
    // Before the first readback this prints 25 pixels of zeros, while the probes are an empty
    // list; samplesFrame tells those zeros from a black frame.
    pixels("samples", s.samples);
    pixels("probes", s.probes);
    json += "}";
    return json.c_str();
}
}
