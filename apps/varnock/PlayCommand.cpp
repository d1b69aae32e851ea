// `varnock play`: the game in a portrait window (the mouse is the finger; Escape leaves), or, with
// --screenshot, a fixed number of frames at a fixed frame time written out as a PNG.
#include "Commands.h"

#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PointerScript.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "engine/math/Random.h"
#include "game/camera/EnvironmentHandler.h"
#include "game/crowd/CrowdController.h"
#include "game/devtools/AdsSandbox.h"
#include "game/devtools/LevelSandbox.h"
#include "game/devtools/RenderSandbox.h"
#include "game/devtools/ShooterSandbox.h"
#include "game/devtools/UiSandbox.h"
#include "game/flow/GameScene.h"
#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"
#include "game/level/LevelGenerator.h"
#include "engine/prefs/Prefs.h"
#include "game/economy/IncrementalCurrency.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace varnock
{
namespace
{
// content/ beside the working directory, else beside the executable's source tree.
std::string FindContent(const std::string& requested, const char* argv0)
{
    namespace fs = std::filesystem;
    if (!requested.empty())
        return requested;
    if (const char* env = std::getenv("VARNOCK_CONTENT_DIR"))
        return env;
    if (fs::exists("content/palette.txt"))
        return "content";
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "content" / "palette.txt"))
            return (p / "content").string();
    return "content";
}

// The frame's pointer, as Input holds it after the events, to the interface's event system: the
// press, the drag and the release, in that order (a tap within one frame is both).
void ForwardPointer(engine::EventSystem& events)
{
    const engine::Vector2 p = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0))
        events.PointerDown(p);
    else if (engine::Input::GetMouseButton(0))
        events.PointerMove(p);
    if (engine::Input::GetMouseButtonUp(0))
        events.PointerUp(p);
}

// One frame: the events (window and script), the interface's pointer, the frame itself. The game
// runs its frames through its own set-up (the same one every host uses).
struct Host
{
    engine::Window& window;
    engine::PointerScript& script;
    engine::EventSystem& events;
    engine::FrameLoop& loop;
    GameScene* game = nullptr;

    void Frame(float scriptTime, float dt)
    {
        window.PollEvents();
        script.FeedUntil(scriptTime, engine::Screen::height());
        if (game)
        {
            game->Frame(dt);
            return;
        }
        engine::Canvas::SetScreenSize({engine::Screen::width(), engine::Screen::height()});
        ForwardPointer(events);
        loop.Tick(dt);
    }
};
} // namespace

int RunPlay(const PlayOptions& options, const char* argv0)
{
    const bool screenshot = !options.screenshot.empty();
    if (screenshot && options.frames < 1)
    {
        std::fprintf(stderr, "play: --screenshot needs --frames N with N >= 1\n");
        return 2;
    }
    engine::PointerScript script;
    if (!options.script.empty())
    {
        std::string error;
        if (!script.Load(options.script, error))
        {
            std::fprintf(stderr, "play: %s\n", error.c_str());
            return 2;
        }
    }
    const std::string content = FindContent(options.content, argv0);
    {
        std::string error;
        if (!engine::Palette::Load(content + "/palette.txt", error))
            std::fprintf(stderr, "play: %s (using fallback colours)\n", error.c_str());
    }

    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.vsync = !screenshot;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(windowOptions, error);
    if (!window)
    {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        engine::GlBackendOptions backendOptions;
        backendOptions.multisampling = options.multisampling == "on"    ? engine::GlBackendOptions::Multisampling::On
                                       : options.multisampling == "off" ? engine::GlBackendOptions::Multisampling::Off
                                                                        : engine::GlBackendOptions::Multisampling::Auto;
        backendOptions.checkErrors = backendOptions.checkErrors || options.glChecks;
        backendOptions.capsuleImpostors = options.impostors != "off";
        engine::GlBackend backend(backendOptions);
        if (!backend.Initialize(error))
        {
            std::fprintf(stderr, "play: the renderer cannot start: %s\n", error.c_str());
            return 1;
        }
        std::printf("play: %s, %d × %d pixels, display %d Hz, vsync %s\n", backend.Describe().c_str(),
                    engine::Screen::width(), engine::Screen::height(), window->RefreshRate(),
                    windowOptions.vsync ? "on" : "off");

        if (!options.dataDir.empty())
            engine::DataFolder::SetPath(options.dataDir);
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Scene scene(options.sandbox.empty() ? "Game" : "Sandbox");
        engine::Scene::SetActive(&scene);
        engine::FrameLoop loop(scene);
        engine::SceneRenderer renderer(backend);
        engine::UiDrawBuilder interface;
        renderer.SetUiSource([&interface](engine::Scene& s, engine::UiDrawData& out) { interface.Build(s, out); });
        loop.SetRenderer(&renderer);
        engine::EventSystem events(&scene);
        engine::Canvas::SetScreenSize({engine::Screen::width(), engine::Screen::height()});
        engine::Random::InitState(options.randomState);
        std::unique_ptr<devtools::ShooterSandbox> shooter; // destroyed before the scene it lives in
        std::unique_ptr<devtools::LevelSandbox> level;     // likewise
        std::unique_ptr<GameScene> game;                    // likewise
        engine::Ref<devtools::RenderSandboxDirector> directorRef;
        std::unique_ptr<devtools::AdsSandbox> ads; // likewise
        if (options.sandbox.empty())
        {
            GameSceneOptions gameOptions;
            gameOptions.contentFolder = content;
            game = GameScene::Build(scene, loop, gameOptions, error);
            if (!game)
            {
                std::fprintf(stderr, "play: the game cannot start: %s\n", error.c_str());
                engine::Scene::SetActive(nullptr);
                return 1;
            }
            std::printf("play: the game, player level %d, %d coins, saved in %s\n",
                        StarterKit::Progression::PlayerLevelId() + 1, IncrementalFramework::IncrementalCurrency::GetCurrency(),
                        engine::DataFolder::Path().c_str());
        }
        else if (options.sandbox == "ui")
        {
            devtools::UiSandboxOptions sandbox;
            sandbox.contentFolder = content;
            devtools::ParseUiSandboxScreen(options.screen, sandbox.screen);
            if (!(game = devtools::BuildUiSandbox(scene, loop, sandbox, error)))
            {
                std::fprintf(stderr, "play: the interface sandbox cannot start: %s\n", error.c_str());
                engine::Scene::SetActive(nullptr);
                return 1;
            }
        }
        else if (options.sandbox == "ads")
        {
            devtools::AdsSandboxOptions sandbox;
            sandbox.contentFolder = content;
            if (!(ads = devtools::BuildAdsSandbox(scene, sandbox, error)))
            {
                std::fprintf(stderr, "play: the ads sandbox cannot start: %s\n", error.c_str());
                engine::Scene::SetActive(nullptr);
                return 1;
            }
        }
        else if (options.sandbox == "shooter")
        {
            devtools::ShooterSandboxOptions sandbox;
            sandbox.contentFolder = content;
            shooter = devtools::BuildShooterSandbox(scene, loop, sandbox, error);
            if (!shooter)
            {
                std::fprintf(stderr, "play: the shooter sandbox cannot start: %s\n", error.c_str());
                engine::Scene::SetActive(nullptr);
                return 1;
            }
            // As the debug panel's environment option does: every live handler switches.
            EnvironmentHandler::s_EnvironmentID.SetValue(options.environment);
        }
        else if (options.sandbox == "level")
        {
            devtools::LevelSandboxOptions sandbox;
            sandbox.contentFolder = content;
            sandbox.level = options.level;
            level = devtools::BuildLevelSandbox(scene, loop, sandbox, error);
            if (!level)
            {
                std::fprintf(stderr, "play: the level sandbox cannot start: %s\n", error.c_str());
                engine::Scene::SetActive(nullptr);
                return 1;
            }
            EnvironmentHandler::s_EnvironmentID.SetValue(options.environment);
        }
        else
        {
            devtools::RenderSandboxOptions sandbox;
            sandbox.units = options.units;
            sandbox.randomState = options.randomState;
            directorRef = devtools::BuildRenderSandbox(scene, sandbox);
        }
        Host host{*window, script, events, loop, game.get()};

        if (screenshot)
        {
            // Fixed frame time: the same frames on every machine.
            for (int frame = 0; frame < options.frames; ++frame)
            {
                host.Frame(static_cast<float>(frame) * options.frameTime, options.frameTime);
                if (frame + 1 < options.frames)
                    window->SwapBuffers();
            }
            std::vector<uint8_t> pixels;
            int w = 0, h = 0;
            if (!backend.ReadPixels(pixels, w, h) || !engine::PngWriter::Write(options.screenshot, pixels, w, h, error))
            {
                std::fprintf(stderr, "play: no screenshot: %s\n", error.empty() ? "the frame cannot be read" : error.c_str());
                status = 1;
            }
            else
            {
                const engine::RenderFrame& f = renderer.LastFrame();
                std::printf("play: wrote %s (%d × %d) after %d frames: %d draw calls, %u instances, %d renderers "
                            "visible, %d culled, %d particles, %d× multisampling\n",
                            options.screenshot.c_str(), w, h, options.frames, renderer.LastDrawCalls(),
                            f.instanceCount, f.renderersVisible, f.renderersCulled, f.particlesDrawn,
                            backend.Samples());
                if (devtools::RenderSandboxDirector* d = directorRef.Get())
                    std::printf("play: sandbox button clicked %d times\n", d->m_ButtonClicks);
                if (VarnockGameMode* mode = game ? game->Mode() : nullptr)
                    std::printf("play: game phase %s, arena %d of %d, %d kills, %d allied and %d enemy units\n",
                                StarterKit::ToString(mode->GetCurrentPhase()), mode->CurrentChunkID + 1, mode->ChunkCount,
                                mode->KillCount, game->Allies()->CurrentUnitCount(), game->Enemies()->CurrentUnitCount());
                if (level && level->director)
                    std::printf("play: level sandbox: level %d, %d arenas, %d finished\n", options.level,
                                level->generator ? level->generator->ChunkCount() : 0, level->director->m_Finished);
                if (shooter && shooter->allies)
                    std::printf("play: shooter sandbox: %d allied units in the arena, %d particles drawn\n",
                                shooter->allies->CurrentUnitCount(), f.particlesDrawn);
            }
        }
        else
        {
            double last = window->Seconds();
            double reportAt = last + 2.0;
            int frames = 0;
            // The whole run's rate counts from the end of the first frame, which also compiles the
            // driver's shader variants.
            int framesRun = 0;
            double firstFrameEnd = 0.0;
            // Where the wall time of the frames after the first goes: building and submitting
            // them, and presenting them (a software rasteriser draws the frame there).
            double buildSeconds = 0.0, presentSeconds = 0.0;
            while (!window->ShouldClose() && (options.frames <= 0 || framesRun < options.frames))
            {
                const double now = window->Seconds();
                const float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
                last = now;
                host.Frame(engine::Time::time(), dt);
                if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
                    break;
                const double built = window->Seconds();
                window->SwapBuffers();
                if (framesRun > 0)
                {
                    buildSeconds += built - now;
                    presentSeconds += window->Seconds() - built;
                }
                ++frames;
                if (++framesRun == 1)
                    firstFrameEnd = window->Seconds();
                if (now >= reportAt)
                {
                    std::printf("play: %.1f fps, %d draw calls\n", frames / (now - reportAt + 2.0),
                                renderer.LastDrawCalls());
                    std::fflush(stdout);
                    reportAt = now + 2.0;
                    frames = 0;
                }
            }
            const double wall = window->Seconds() - firstFrameEnd;
            if (options.reportFps && framesRun > 1 && wall > 0.0)
                std::printf("play: window fps %.1f over %d frames in %.2f s of wall time (display %d Hz, %d units, "
                            "%d× multisampling, %d draw calls)\n",
                            (framesRun - 1) / wall, framesRun - 1, wall, window->RefreshRate(), options.units,
                            backend.Samples(), renderer.LastDrawCalls());
            if (options.reportFps && framesRun > 1)
                std::printf("play: per frame %.2f ms building and submitting, %.2f ms presenting\n",
                            1e3 * buildSeconds / (framesRun - 1), 1e3 * presentSeconds / (framesRun - 1));
            if (options.reportFps && framesRun <= 1)
                std::printf("play: window fps unknown: fewer than 2 frames ran\n");
        }
        engine::Scene::SetActive(nullptr);
    }
    return status;
}
} // namespace varnock
