/*
 * Builds one scene chosen by the options, then drives it frame by frame. Build refuses bad
 * options, resets the shared engine state, makes the new scene active and lets BuildContent fill
 * it as a content scene, the game or a sandbox. When that sets m_Game, Frame and Events hand over
 * to the game scene's own frame and event system; otherwise the host feeds the pointer to m_Events
 * and ticks m_Loop itself. A failed build is undone by the destructor, so the destructor has to
 * cope with a half-built object.
 */
#include "apps/common/HostScene.h"
#include "game/devtools/MouseInputRecorder.h"
#include "game/devtools/UiSandbox.h"

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "game/camera/EnvironmentHandler.h"

namespace varnock
{
// The loop and the event system both take m_Scene, so it must stay declared before them in the
// class: members are constructed in declaration order, whatever the order written here.
HostScene::HostScene(engine::RenderBackend& backend, const std::string& sceneName)
    : m_Scene(sceneName), m_Loop(m_Scene), m_Renderer(backend), m_Events(&m_Scene)
{
}

// Runs after a failed BuildContent too, so each step must accept a member that was never set. The
// pieces are released by hand because they live in m_Scene, which is destroyed only after this
// body.
HostScene::~HostScene()
{
    m_Director = nullptr;
    devtools::MouseInputRecordsReader::SetTextSource({});
    m_Physics.reset();
    // m_SceneContent is freed after this body, so the shared pointer to it has to be cleared
    // first. The comparison leaves a database that someone else has put in use alone.
    if (engine::Resources::Database() == m_SceneContent.get())
        engine::Resources::Use(nullptr);
    m_Pushable.reset();
    m_Ads.reset();
    m_Level.reset();
    m_Shooter.reset();
    m_Game.reset();
    if (engine::Scene::Active() == &m_Scene)
        engine::Scene::SetActive(nullptr);
}

std::unique_ptr<HostScene> HostScene::Build(engine::RenderBackend& backend, const HostSceneOptions& options,
                                            std::string& error)
{
    const std::string& sandbox = options.sandbox;
    // Both option checks come before the shared state is touched, so a refused call leaves the
    // running Time, Input and active scene as they were.
    if (!sandbox.empty() && sandbox != "render" && sandbox != "shooter" && sandbox != "level" && sandbox != "ads" &&
        sandbox != "pushable" && sandbox != "ui")
    {
        error = "no sandbox \"" + sandbox + "\" (render, shooter, level, ads, pushable or ui)";
        return nullptr;
    }
    // "Game" counts as no scene name, so it may be combined with a sandbox, and the sandbox then
    // opens.
    const bool contentScene = !options.scene.empty() && options.scene != "Game";
    if (contentScene && !sandbox.empty())
    {
        error = "a scene (--scene " + options.scene + ") and a sandbox (--sandbox " + sandbox + ") cannot both open";
        return nullptr;
    }
    {
        // A palette that does not load is only a warning here; the build goes on.
        std::string paletteError;
        if (!engine::Palette::Load(options.contentFolder + "/palette.txt", paletteError))
            engine::Log::Warning(paletteError + " (using fallback colours)");
    }
    // Time, Input and Random are shared by the whole process. Resetting them before any content is
    // built gives two builds with the same options the same starting state.
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::InitState(options.randomState);

    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<HostScene> host(
        new HostScene(backend, contentScene ? options.scene : sandbox.empty() ? "Game" : "Sandbox"));
    engine::Scene::SetActive(&host->m_Scene);
    // The lambda keeps a reference to a member of the host. That holds because the host is on the
    // heap and cannot be copied, so the member's address stays the same while the unique_ptr is
    // passed on.
    engine::UiDrawBuilder& interface = host->m_Interface;
    host->m_Renderer.SetUiSource([&interface](engine::Scene& s, engine::UiDrawData& out) { interface.Build(s, out); });
    host->m_Loop.SetRenderer(&host->m_Renderer);
    engine::Canvas::SetScreenSize({engine::Screen::width(), engine::Screen::height()});
    if (!host->BuildContent(options, error))
        return nullptr; // the destructor unsets the active scene
    return host;
}

// Takes exactly one branch and returns whether it succeeded. On failure it cleans up nothing
// itself: Build drops the host, and the destructor releases whatever was already set.
bool HostScene::BuildContent(const HostSceneOptions& options, std::string& error)
{
    const std::string& sandbox = options.sandbox;
    // Pointer records for a scene's MouseInputRecordsReader come from the content folder.
    devtools::MouseInputRecordsReader::UseContentFolder(options.contentFolder);
    if (!options.scene.empty() && options.scene != "Game")
    {
        m_SceneContent = std::make_unique<engine::AssetDatabase>();
        if (engine::ContentFaults faults = m_SceneContent->LoadFolder(options.contentFolder); !faults.empty())
        {
            error = options.contentFolder + " does not load:";
            for (const engine::ContentFault& fault : faults)
                error += "\n" + fault.ToString();
            return false;
        }
        // Lookups by name (incremental values' data) go to this content, bodies to this world.
        engine::Resources::Use(m_SceneContent.get());
        m_Physics = std::make_unique<engine::PhysicsWorld>(m_Loop);
        if (engine::ContentFaults faults = m_SceneContent->BuildScene(options.scene, m_Scene); !faults.empty())
        {
            error = "the scene " + options.scene + " does not build:";
            for (const engine::ContentFault& fault : faults)
                error += "\n" + fault.ToString();
            return false;
        }
        return true;
    }
    if (sandbox.empty())
    {
        GameSceneOptions game;
        game.contentFolder = options.contentFolder;
        game.houseAdverts = options.houseAdverts;
        game.consentApplies = options.consentApplies;
        // The builder writes its reason into error, and the line after the check puts the context
        // in front of it, so the same string is both read and assigned.
        m_Game = GameScene::Build(m_Scene, m_Loop, game, error);
        if (!m_Game)
            error = "the game cannot start: " + error;
        return m_Game != nullptr;
    }
    if (sandbox == "ui")
    {
        devtools::UiSandboxOptions ui;
        ui.contentFolder = options.contentFolder;
        ui.houseAdverts = options.houseAdverts;
        if (!devtools::ParseUiSandboxScreen(options.screen, ui.screen))
        {
            error = "no interface screen \"" + options.screen + "\" (menu, settings, hud, success or failure)";
            return false;
        }
        // The interface sandbox is itself a GameScene kept in m_Game, so Frame, Events and Game()
        // treat it just like the real game.
        m_Game = devtools::BuildUiSandbox(m_Scene, m_Loop, ui, error);
        if (!m_Game)
            error = "the interface sandbox cannot start: " + error;
        return m_Game != nullptr;
    }
    if (sandbox == "ads")
    {
        devtools::AdsSandboxOptions ads;
        ads.contentFolder = options.contentFolder;
        m_Ads = devtools::BuildAdsSandbox(m_Scene, ads, error);
        if (!m_Ads)
            error = "the ads sandbox cannot start: " + error;
        return m_Ads != nullptr;
    }
    if (sandbox == "shooter")
    {
        devtools::ShooterSandboxOptions shooter;
        shooter.contentFolder = options.contentFolder;
        shooter.skin = options.skin;
        m_Shooter = devtools::BuildShooterSandbox(m_Scene, m_Loop, shooter, error);
        if (!m_Shooter)
        {
            error = "the shooter sandbox cannot start: " + error;
            return false;
        }
        // As the debug panel's environment option does: every live handler switches.
        EnvironmentHandler::s_EnvironmentID.SetValue(options.environment);
        return true;
    }
    if (sandbox == "level")
    {
        devtools::LevelSandboxOptions level;
        level.contentFolder = options.contentFolder;
        level.level = options.level;
        level.follow = options.follow;
        m_Level = devtools::BuildLevelSandbox(m_Scene, m_Loop, level, error);
        if (!m_Level)
        {
            error = "the level sandbox cannot start: " + error;
            return false;
        }
        // Set only once the sandbox exists, so that the handlers built with it receive the change.
        EnvironmentHandler::s_EnvironmentID.SetValue(options.environment);
        return true;
    }
    if (sandbox == "pushable")
    {
        devtools::PushableSandboxOptions pushable;
        pushable.contentFolder = options.contentFolder;
        m_Pushable = devtools::BuildPushableSandbox(m_Scene, m_Loop, pushable, error);
        if (!m_Pushable)
        {
            error = "the pushable block sandbox cannot start: " + error;
            return false;
        }
        EnvironmentHandler::s_EnvironmentID.SetValue(options.environment);
        return true;
    }
    // Build has let through only known names and the others have returned above, so "render" is
    // what is left. This branch reports no error.
    devtools::RenderSandboxOptions render;
    render.units = options.units;
    render.randomState = options.randomState;
    m_Director = devtools::BuildRenderSandbox(m_Scene, render);
    return true;
}

engine::EventSystem& HostScene::Events()
{
    return m_Game ? m_Game->Events() : m_Events;
}

// With a game scene the whole frame is its own. Running the code below as well would deliver each
// press twice and tick the loop a second time.
void HostScene::Frame(float deltaTime)
{
    if (m_Game)
    {
        m_Game->Frame(deltaTime); // its own canvas size, pointer forwarding and frame
        return;
    }
    engine::Canvas::SetScreenSize({engine::Screen::width(), engine::Screen::height()});
    // The frame's pointer, as Input holds it: the press, the drag and the release, in that order
    // (a tap within one frame is both).
    const engine::Vector2 p = engine::Input::mousePosition();
    // Press and move exclude each other, but the release is tested on its own. A tap that starts
    // and ends within one frame thus sends PointerDown and then PointerUp.
    if (engine::Input::GetMouseButtonDown(0))
        m_Events.PointerDown(p);
    else if (engine::Input::GetMouseButton(0))
        m_Events.PointerMove(p);
    if (engine::Input::GetMouseButtonUp(0))
        m_Events.PointerUp(p);
    m_Loop.Tick(deltaTime);
}
} // namespace varnock
