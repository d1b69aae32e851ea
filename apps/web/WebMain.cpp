// The browser build's entry point: loads the persistent data folder, then runs what `varnock play`
// runs — the game scene, or with ?sandbox=render|shooter|level|ads a devtools sandbox — through the
// host set-up the window shares (apps/common/HostScene), one frame per animation frame of the page
// (emscripten_set_main_loop at the browser's rate), drawn by the engine's GLES 3 renderer on the
// page's WebGL 2 canvas.
#include "TouchPointer.h"
#include "WebCanvas.h"
#include "WebConsole.h"
#include "WebHaptics.h"
#include "WebStorage.h"
#include "WebTestHook.h"

#include "apps/common/HostScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Font.h"
#include "game/services/AnalyticsClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// An integer from the page's query string (?units=500), or `fallback`.
EM_JS(int, varnock_js_query_int, (const char* name, int fallback), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    var n = value === null ? NaN : parseInt(value, 10);
    return isNaN(n) ? fallback : n;
});

// Whether the page's query string names `name` (?test, ?test=1).
EM_JS(int, varnock_js_query_has, (const char* name), {
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
});

// A text from the page's query string (?sandbox=shooter), or "" (the caller frees it).
EM_JS(char*, varnock_js_query_text, (const char* name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return stringToNewUTF8(value === null ? "" : value);
});

// The real renderer's name where the browser tells it (WEBGL_debug_renderer_info); WebGL's own
// GL_RENDERER is a fixed "WebKit WebGL". "" when the browser keeps it to itself.
EM_JS(char*, varnock_js_unmasked_renderer, (), {
    var gl = GLctx;
    var name = "";
    try {
        var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
    } catch (e) {
        name = "";
    }
    return stringToNewUTF8(name);
});

namespace varnock::web
{
namespace
{
std::string QueryText(const char* name)
{
    char* text = varnock_js_query_text(name);
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

// Events the session's analytics client has recorded so far.
uint64_t AnalyticsEventCount()
{
    const auto& events = AnalyticsClient::Get().Events();
    return events.empty() ? 0 : events.back().number;
}

// Pointer events arrive between frames; the game receives them at the start of the next frame,
// in order, so that game code only ever runs inside the frame loop.
struct PointerEvent
{
    enum class Kind
    {
        Down,
        Move,
        Up
    };
    Kind kind;
    engine::Vector2 position;
};

constexpr long kMouseId = -1;              // touch identifiers are never negative
constexpr double kPeriodicSyncMs = 5000.0; // how often the data folder is saved while playing

class WebHost
{
public:
    WebHost()
        : m_Touch({[this](engine::Vector2 p) { m_Pending.push_back({PointerEvent::Kind::Down, p}); },
                   [this](engine::Vector2 p) { m_Pending.push_back({PointerEvent::Kind::Move, p}); },
                   [this](engine::Vector2 p) { m_Pending.push_back({PointerEvent::Kind::Up, p}); }})
    {
    }
    ~WebHost()
    {
        WebTestHook::Attach(nullptr);
        m_Scene.reset(); // before the renderer it draws with
        engine::Haptics::SetBackend(nullptr);
    }

    // False when the game cannot run here; `why` is then what the page tells the player.
    bool Start(std::string& why);
    void Frame();

private:
    bool CreateContext();
    void RegisterInput();
    void Deliver(const PointerEvent& e);

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);

    std::unique_ptr<engine::GlBackend> m_Backend;
    std::unique_ptr<HostScene> m_Scene;
    WebCanvas m_Canvas;
    TouchPointer m_Touch;
    WebHaptics m_Haptics;
    std::vector<PointerEvent> m_Pending;
    bool m_MouseDown = false;
    bool m_SamplesLogged = false;
    double m_LastFrameMs = -1.0;
    double m_LastSyncMs = 0.0;
    uint64_t m_AnalyticsSeen = 0;
};

bool WebHost::CreateContext()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer resolves its RGBA8 multisampled target into the canvas, and WebGL 2 blits
    // between multisampled and single-sampled buffers only when their formats match: the canvas
    // must be RGBA8 too. Every pixel ends opaque (clears write alpha 1, blending keeps it), so
    // the page behind never shows through.
    attributes.alpha = true;
    // The renderer draws the scene into its own multisampled target when it multisamples; the
    // canvas has a depth buffer so that without multisampling the scene goes straight into it.
    attributes.antialias = false;
    attributes.depth = true;
    attributes.stencil = true;
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(WebCanvas::kSelector, &attributes);
    if (context <= 0)
        return false;
    emscripten_webgl_make_context_current(context);
    return true;
}

bool WebHost::Start(std::string& why)
{
    why = "This browser cannot run the game: it needs WebGL 2";
    m_Canvas.SetMaxPixelRatio(varnock_js_query_int("maxpixelratio", static_cast<int>(WebCanvas::kMaxPixelRatio)));
    m_Canvas.Update();
    engine::Screen::SetSize(m_Canvas.width(), m_Canvas.height());
    if (!CreateContext())
    {
        engine::Log::Error("This browser has no WebGL 2: the game cannot draw");
        return false;
    }
    // Multisampling where the real renderer is known to be a graphics processor; a software
    // rasteriser (SwiftShader) or a browser that hides the name gets none: 4× there costs a
    // third of the frame rate, more than smoother edges are worth on a phone-sized screen.
    char* unmasked = varnock_js_unmasked_renderer();
    const std::string renderer = unmasked ? unmasked : "";
    std::free(unmasked);
    engine::GlBackendOptions options;
    const bool knownHardware = !renderer.empty() && !engine::GlBackend::IsSoftwareRenderer(renderer);
    options.multisampling = knownHardware ? engine::GlBackendOptions::Multisampling::On
                                          : engine::GlBackendOptions::Multisampling::Off;
    // ?impostors=0 draws the crowd's far capsules as meshes, as `varnock play --impostors off`.
    options.capsuleImpostors = varnock_js_query_int("impostors", 1) != 0;
    m_Backend = std::make_unique<engine::GlBackend>(options);
    std::string error;
    if (!m_Backend->Initialize(error))
    {
        engine::Log::Error("The renderer cannot start: " + error);
        return false;
    }
    char size[128];
    std::snprintf(size, sizeof size, "%d × %d pixels (device pixel ratio %g, drawn at %g)", m_Canvas.width(),
                  m_Canvas.height(), m_Canvas.devicePixelRatio(), m_Canvas.pixelRatio());
    engine::Log::Info(m_Backend->Describe() + " on " + (renderer.empty() ? "an unnamed renderer" : renderer) + ", " + size);

    engine::Haptics::SetBackend(&m_Haptics);
    // WebAudio through OpenAL; the page resumes it on the first tap and silences it in the background.
    engine::AudioSystem::Main().InstallDeviceOrNull();
    HostSceneOptions host;
    host.contentFolder = "/content";
    host.sandbox = QueryText("sandbox");
    host.units = std::max(0, varnock_js_query_int("units", host.units));
    host.environment = std::max(0, varnock_js_query_int("environment", host.environment));
    host.level = std::max(1, varnock_js_query_int("level", host.level));
    host.follow = varnock_js_query_int("follow", 0) != 0;
    host.skin = std::max(0, varnock_js_query_int("skin", host.skin));
    host.consentApplies = varnock_js_query_int("consent", 0) != 0;
    m_Scene = HostScene::Build(*m_Backend, host, error);
    if (!m_Scene)
    {
        engine::Log::Error("The game cannot start: " + error);
        why = "The game cannot start (the browser's console says why)";
        return false;
    }
    WebTestHook::Attach(m_Scene.get());
    RegisterInput();
    return true;
}

void WebHost::RegisterInput()
{
    // Returning true from the touch handlers keeps the browser from also sending the mouse
    // events it would synthesise for the same finger (a tap would otherwise arrive twice).
    emscripten_set_touchstart_callback(WebCanvas::kSelector, this, true, &WebHost::OnTouch);
    emscripten_set_touchmove_callback(WebCanvas::kSelector, this, true, &WebHost::OnTouch);
    emscripten_set_touchend_callback(WebCanvas::kSelector, this, true, &WebHost::OnTouch);
    emscripten_set_touchcancel_callback(WebCanvas::kSelector, this, true, &WebHost::OnTouch);
    // A mouse is a finger on desktop browsers.
    emscripten_set_mousedown_callback(WebCanvas::kSelector, this, true, &WebHost::OnMouse);
    emscripten_set_mousemove_callback(WebCanvas::kSelector, this, true, &WebHost::OnMouse);
    emscripten_set_mouseup_callback(WebCanvas::kSelector, this, true, &WebHost::OnMouse);
    emscripten_set_mouseleave_callback(WebCanvas::kSelector, this, true, &WebHost::OnMouse);
}

EM_BOOL WebHost::OnTouch(int type, const EmscriptenTouchEvent* e, void* self)
{
    WebHost& host = *static_cast<WebHost*>(self);
    for (int i = 0; i < e->numTouches; ++i)
    {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue;
        const engine::Vector2 p = host.m_Canvas.ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        switch (type)
        {
        case EMSCRIPTEN_EVENT_TOUCHSTART: host.m_Touch.FingerDown(t.identifier, p); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: host.m_Touch.FingerMove(t.identifier, p); break;
        default: host.m_Touch.FingerUp(t.identifier, p); break; // end and cancel
        }
    }
    return true;
}

EM_BOOL WebHost::OnMouse(int type, const EmscriptenMouseEvent* e, void* self)
{
    WebHost& host = *static_cast<WebHost*>(self);
    const engine::Vector2 p = host.m_Canvas.ToScreen(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    switch (type)
    {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0)
            return false;
        host.m_MouseDown = true;
        host.m_Touch.FingerDown(kMouseId, p);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (host.m_MouseDown)
            host.m_Touch.FingerMove(kMouseId, p);
        return host.m_MouseDown;
    default: // up, or leaving the canvas with the button held: the finger lifts there
        if (!host.m_MouseDown || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0))
            return false;
        host.m_MouseDown = false;
        host.m_Touch.FingerUp(kMouseId, p);
        return true;
    }
}

void WebHost::Deliver(const PointerEvent& e)
{
    WebTestState& test = WebTestHook::State();
    switch (e.kind)
    {
    case PointerEvent::Kind::Down:
        engine::Input::PointerDown(e.position);
        ++test.presses;
        test.lastPress = e.position;
        break;
    case PointerEvent::Kind::Move:
        engine::Input::PointerMove(e.position);
        ++test.moves;
        break;
    case PointerEvent::Kind::Up:
        engine::Input::PointerUp(e.position);
        ++test.releases;
        test.lastRelease = e.position;
        break;
    }
}

void WebHost::Frame()
{
    const double now = emscripten_get_now();
    // The first frame counts as one display frame; the loop itself caps long frames (a tab that
    // was hidden gets no animation frames) at Time::maximumDeltaTime.
    const double elapsed = m_LastFrameMs < 0.0 ? 1000.0 / 60.0 : now - m_LastFrameMs;
    m_LastFrameMs = now;
    const float frameTime = static_cast<float>(std::clamp(elapsed, 0.0, 250.0) / 1000.0);

    m_Canvas.Update();
    engine::Screen::SetSize(m_Canvas.width(), m_Canvas.height());
    engine::Input::BeginFrame();
    for (const PointerEvent& e : m_Pending)
        Deliver(e);
    m_Pending.clear();

    m_Scene->Frame(frameTime);
    if (!m_SamplesLogged)
    {
        // The scene target exists once a frame has been drawn.
        m_SamplesLogged = true;
        engine::Log::Info(std::to_string(m_Backend->Samples()) + "× multisampling");
    }
    WebTestHook::State().hapticsPlayed = m_Haptics.PlayedCount();
    WebTestHook::State().lastFrameCpuMs = emscripten_get_now() - now;
    WebTestHook::AfterFrame(m_Canvas, m_Backend->Samples(), emscripten_get_now());

    // The analytics log is appended to without a hook of its own: an event this frame starts a
    // save at once, and a save runs now and then anyway.
    const uint64_t analytics = AnalyticsEventCount();
    if (analytics != m_AnalyticsSeen || now - m_LastSyncMs > kPeriodicSyncMs)
    {
        m_AnalyticsSeen = analytics;
        m_LastSyncMs = now;
        WebStorage::RequestSync();
    }
}

std::unique_ptr<WebHost> g_Host;

void StartGame()
{
    // The data folder is loaded: the preferences store opens here and sees earlier visits' values.
    WebTestHook::State().prefsAtStart = static_cast<int>(engine::PlayerPrefs::Store().Count());
    if (const std::shared_ptr<engine::Font> font = engine::Font::Default())
        WebTestHook::State().fontFaces = font->faceCount();
    g_Host = std::make_unique<WebHost>();
    std::string why;
    if (!g_Host->Start(why))
    {
        EM_ASM({ Module.setStatus && Module.setStatus(UTF8ToString($0)); }, why.c_str());
        return;
    }
    // 0 frames per second: run on the browser's animation frames (requestAnimationFrame).
    emscripten_set_main_loop([] { g_Host->Frame(); }, 0, false);
}
} // namespace
} // namespace varnock::web

int main()
{
    using varnock::web::WebStorage;
    // Info to console.log, warnings to console.warn, errors to console.error.
    varnock::web::WebConsole::Install();
    // The test hook answers only on a page opened with ?test in its address.
    varnock::web::WebTestHook::Enable(varnock_js_query_has("test") != 0);
    // Preferences, the analytics log and any save live in the IndexedDB-backed folder; the
    // preferences are also kept in localStorage, written before a change returns (WebStorage.h).
    engine::DataFolder::SetPath(WebStorage::kDataFolder);
    engine::Preferences::SetAfterWriteHook([] { WebStorage::AfterPreferencesWrite(); });
    // The package's fonts (cut down to the game's characters), in the desktop's fallback order.
    engine::Font::SetDefaultFontFiles({"/fonts/DejaVuSans.ttf", "/fonts/wqy-microhei.ttf"});
    // The game starts once the data folder is loaded, so the first read of a preference already
    // sees what earlier visits stored.
    WebStorage::MountAndLoad(&varnock::web::StartGame);
    return 0;
}
