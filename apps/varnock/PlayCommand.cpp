// `varnock play`: the game in a portrait window (the mouse is the finger; Escape leaves), or, with
// --screenshot, a fixed number of frames at a fixed frame time written out as a PNG.
#include "Commands.h"
#include "engine/audio/Audio.h"

#include "apps/common/HostScene.h"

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
#include "game/devtools/SessionRecord.h"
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
#include <fstream>
#include <iterator>

namespace varnock
{
namespace
{
// content/ beside the working directory, else beside the executable's source tree.
std::string FindContent(const std::string& requested, const char* argv0)
{
    namespace fs = std::filesystem;
    // The first match wins: the folder asked for, the environment variable, the working directory,
    // then the folders above the executable. The first two are returned without a look at the
    // disk, so a mistyped path shows up later, when content loads.
    if (!requested.empty())
        return requested;
    if (const char* env = std::getenv("VARNOCK_CONTENT_DIR"))
        return env;
    // palette.txt is the marker: a folder that is merely called content does not count.
    if (fs::exists("content/palette.txt"))
        return "content";
    // The error_code overload reports failure by returning an empty path instead of throwing, and
    // the loop below then does not run.
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    // Climbs one folder at a time. For /src/game/build/bin/varnock it tries /src/game/build/bin,
    // /src/game/build, /src/game and /src, and stops before the root.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "content" / "palette.txt"))
            return (p / "content").string();
    // Nothing was found, so the default name is returned anyway and the loading code reports the
    // missing folder by that name.
    return "content";
}

// One frame: the window's events and the pointer script into Input, then the frame the host set-up
// runs (the same one the browser runs).
struct Host
{
    // These are references, so the window, the script and the host scene must all outlive this
    // object. RunPlay declares it after them in the same or an inner scope.
    engine::Window& window;
    engine::PointerScript& script;
    HostScene& scene;
    devtools::SessionRecord* record = nullptr; // --record: the pointer as each frame receives it

    // The order matters. Window events and script input must both be in Input before the record
    // captures it, and the capture must come before the scene runs, so that the record holds
    // exactly what the scene is about to read. The record's current size serves as the frame
    // index, which therefore counts from 0 without gaps.
    void Frame(float scriptTime, float dt)
    {
        window.PollEvents();
        script.FeedUntil(scriptTime, engine::Screen::height());
        if (record)
            record->input.m_MouseRecord.push_back(
                devtools::CaptureFrameRecord(static_cast<int>(record->input.m_MouseRecord.size())));
        scene.Frame(dt);
    }
};
} // namespace

// Checks the options, opens the window and renderer, builds the scene through HostScene and then
// runs one of two loops: a fixed number of frames for a screenshot, or an interactive one on the
// wall clock. It returns 2 for options that cannot be used, 1 when something fails to start or to
// be written, and 0 otherwise.
int RunPlay(const PlayOptions& options, const char* argv0)
{
    const bool screenshot = !options.screenshot.empty();
    if (screenshot && options.frames < 1)
    {
        std::fprintf(stderr, "play: --screenshot needs --frames N with N >= 1\n");
        return 2;
    }
    // Loaded before the window is created, so a script that cannot be read ends the command
    // without a window appearing.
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

    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    // A screenshot run has nobody watching, so it need not wait for the display between frames.
    windowOptions.vsync = !screenshot;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(windowOptions, error);
    if (!window)
    {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 1;
    }
    // Declared outside the block below because the file is written after that block has ended,
    // when the scene and renderer are gone.
    devtools::SessionRecord record; // --record: what a replay needs, taken before the game starts
    // Set to 1 when the screenshot fails, so that the code after the block still runs before the
    // command returns.
    int status = 0;
    {
        // This block bounds the renderer's life. Locals go in reverse order, so the host scene is
        // destroyed before the backend it draws with, and the backend before the window that owns
        // its context.
        engine::GlBackendOptions backendOptions;
        // Any value other than "on" or "off" ends up as Auto, a misspelt one included.
        backendOptions.multisampling = options.multisampling == "on"    ? engine::GlBackendOptions::Multisampling::On
                                       : options.multisampling == "off" ? engine::GlBackendOptions::Multisampling::Off
                                                                        : engine::GlBackendOptions::Multisampling::Auto;
        // The option can only switch the checks on; a default that already has them on stays on.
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

        // Sound through the default device; without one the game plays silently.
        engine::AudioSystem::Main().InstallDeviceOrNull();
        // Must come before the preferences file is read for the record and before the game is
        // built, since both depend on where the data folder is.
        if (!options.dataDir.empty())
            engine::DataFolder::SetPath(options.dataDir);
        if (!options.record.empty())
        {
            // Naming the scene "Game" is the same as naming none, so that still records.
            if (!options.sandbox.empty() || (!options.scene.empty() && options.scene != "Game"))
            {
                std::fprintf(stderr, "play: --record records the game, not a sandbox or another scene\n");
                return 2;
            }
            // An empty identity is the failure signal. Without one a replay could not tell whether
            // it runs on the same content, so recording is refused up front rather than after the
            // session has been played.
            record.content = devtools::ContentIdentity(content, error);
            if (record.content.empty())
            {
                std::fprintf(stderr, "play: cannot record: %s\n", error.c_str());
                return 1;
            }
            // The same value goes into hostOptions.randomState below. The two must stay equal, or
            // a replay would start from a different seed than the session did.
            record.seed = options.randomState;
            record.frameTime = options.frameTime;
            record.screenWidth = engine::Screen::width();
            record.screenHeight = engine::Screen::height();
            // Copies the saved preferences byte for byte before the game can change them. If there
            // is no such file yet, the field stays empty.
            if (std::ifstream saved{engine::Preferences::DefaultFilePath(), std::ios::binary})
                record.preferences.assign(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>());
        }
        // The scene, its interface and its pointer path: the set-up the browser shares.
        HostSceneOptions hostOptions;
        // houseAdverts is not copied from the play options, which have no such field, so it keeps
        // its default of true.
        hostOptions.contentFolder = content;
        hostOptions.sandbox = options.sandbox;
        hostOptions.units = options.units;
        hostOptions.randomState = options.randomState;
        hostOptions.environment = options.environment;
        hostOptions.level = options.level;
        hostOptions.follow = options.follow;
        hostOptions.skin = options.skin;
        hostOptions.consentApplies = options.consentApplies;
        hostOptions.screen = options.screen;
        hostOptions.scene = options.scene;
        std::unique_ptr<HostScene> hostScene = HostScene::Build(backend, hostOptions, error);
        if (!hostScene)
        {
            std::fprintf(stderr, "play: %s\n", error.c_str());
            return 1;
        }
        engine::SceneRenderer& renderer = hostScene->Renderer();
        // These pointers are borrowed from the host scene and null for whatever was not built,
        // hence the tests before each use. The interface sandbox also yields a game here.
        GameScene* game = hostScene->Game();
        devtools::ShooterSandbox* shooter = hostScene->Shooter();
        devtools::LevelSandbox* level = hostScene->Level();
        // The stored level id starts at 0 and is shown from 1: id 0 prints as level 1.
        if (game)
            std::printf("play: the game, player level %d, %d coins, saved in %s\n",
                        StarterKit::Progression::PlayerLevelId() + 1, IncrementalFramework::IncrementalCurrency::GetCurrency(),
                        engine::DataFolder::Path().c_str());
        Host host{*window, script, *hostScene};
        if (!options.record.empty())
            host.record = &record;

        if (screenshot)
        {
            // Fixed frame time: the same frames on every machine.
            for (int frame = 0; frame < options.frames; ++frame)
            {
                // The script time is computed from the frame number rather than summed up, so
                // rounding errors do not pile up. At 1/60 s, frame 90 feeds the script up to 1.5
                // s.
                host.Frame(static_cast<float>(frame) * options.frameTime, options.frameTime);
                // The last frame is not swapped, because a back buffer's content is undefined
                // after a swap and the pixels are still to be read.
                if (frame + 1 < options.frames)
                    window->SwapBuffers();
            }
            std::vector<uint8_t> pixels;
            int w = 0, h = 0;
            // The writer runs only if the read succeeded. A failed read leaves no text in error,
            // which is why the message below has a wording of its own for that case.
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
                if (devtools::RenderSandboxDirector* d = hostScene->RenderDirector())
                    std::printf("play: sandbox button clicked %d times\n", d->m_ButtonClicks);
                // Without a game the conditional yields null and the line is skipped. The arena
                // number is shown from 1, so chunk id 0 prints as arena 1.
                if (VarnockGameMode* mode = game ? game->Mode() : nullptr)
                    std::printf("play: game phase %s, arena %d of %d, %d kills, %d allied and %d enemy units\n",
                                StarterKit::ToString(mode->GetCurrentPhase()), mode->CurrentChunkID + 1, mode->ChunkCount,
                                mode->KillCount, game->Allies()->CurrentUnitCount(), game->Enemies()->CurrentUnitCount());
                if (level && level->director)
                    std::printf("play: level sandbox: level %d, %d arenas, %d finished\n", options.level,
                                level->generator ? level->generator->ChunkCount() : 0, level->director->m_Finished);
                if (!options.scene.empty() && !game)
                    std::printf("play: scene %s, %d objects\n", options.scene.c_str(),
                                hostScene->GetScene().ObjectCount());
                if (shooter && shooter->allies)
                    std::printf("play: shooter sandbox: %d allied units in the arena, %d particles drawn\n",
                                shooter->allies->CurrentUnitCount(), f.particlesDrawn);
            }
        }
        else
        {
            // Both clocks start here, after the scene was built, so loading time counts neither in
            // the first step nor in the first report.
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
            // A frame limit of 0 or less means no limit; the window then runs until it is closed
            // or Escape is pressed.
            while (!window->ShouldClose() && (options.frames <= 0 || framesRun < options.frames))
            {
                const double now = window->Seconds();
                // The step is capped at 0.1 s: after a stall of 0.5 s the game moves on by 0.1 s
                // instead of making one large jump. The lower bound keeps time from running
                // backwards.
                float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
                if (host.record)
                    dt = options.frameTime; // a recorded session runs at the frame time its replay uses
                last = now;
                // The script follows game time, not the wall clock, so a capped step delays its
                // events along with the game. HostScene::Build has reset that time, so it starts
                // from the beginning.
                host.Frame(engine::Time::time(), dt);
                // Tested after the frame has run, since the frame is what polls the window. The
                // frame in which Escape is pressed is simulated, and recorded if a record is kept,
                // but neither presented nor counted.
                if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
                    break;
                const double built = window->Seconds();
                window->SwapBuffers();
                // Skips the first frame, to match firstFrameEnd and the divisor framesRun - 1 used
                // for the averages.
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
                    // reportAt - 2 is when the current period began, so the divisor is the time
                    // really elapsed. With a report due at 12.0 s, 150 frames and now at 12.5 s,
                    // that is 150 / 2.5 = 60 fps.
                    std::printf("play: %.1f fps, %d draw calls\n", frames / (now - reportAt + 2.0),
                                renderer.LastDrawCalls());
                    // Output to a pipe or file is buffered in blocks, so without the flush the
                    // reports would arrive late and in bunches.
                    std::fflush(stdout);
                    // Counted from now rather than from the missed deadline, so a long stall does
                    // not set off a run of catch-up reports.
                    reportAt = now + 2.0;
                    frames = 0;
                }
            }
            // If no frame was completed, firstFrameEnd is still 0 and this value means nothing;
            // the framesRun tests below keep it from being used.
            const double wall = window->Seconds() - firstFrameEnd;
            if (options.reportFps && framesRun > 1 && wall > 0.0)
                std::printf("play: window fps %.1f over %d frames in %.2f s of wall time (display %d Hz, %d units, "
                            "%d× multisampling, %d draw calls)\n",
                            (framesRun - 1) / wall, framesRun - 1, wall, window->RefreshRate(), options.units,
                            backend.Samples(), renderer.LastDrawCalls());
            // Seconds summed over the frames after the first become a mean in milliseconds: 0.6 s
            // over 300 frames prints as 2.00 ms.
            if (options.reportFps && framesRun > 1)
                std::printf("play: per frame %.2f ms building and submitting, %.2f ms presenting\n",
                            1e3 * buildSeconds / (framesRun - 1), 1e3 * presentSeconds / (framesRun - 1));
            if (options.reportFps && framesRun <= 1)
                std::printf("play: window fps unknown: fewer than 2 frames ran\n");
        }
    }
    // The device closes before the process ends, not in a static destructor.
    engine::AudioSystem::Main().Install(nullptr);
    // A failed screenshot leaves status at 1, and the record is then not written. The scene is
    // already destroyed here, so the record has its final length.
    if (!options.record.empty() && status == 0)
    {
        if (!devtools::WriteSessionRecordFile(options.record, record, error))
        {
            std::fprintf(stderr, "play: cannot write the record: %s\n", error.c_str());
            return 1;
        }
        std::printf("play: recorded %zu frames into %s\n", record.input.m_MouseRecord.size(), options.record.c_str());
    }
    return status;
}
} // namespace varnock
