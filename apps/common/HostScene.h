#pragma once
// HostScene: what runs in a host's frame — the game scene of `varnock play`, or one of the
// devtools sandboxes — set up once for every host, so that the window and the browser cannot
// drift apart.
//
// A host supplies only its window (a current GLES 3 / WebGL 2 context and a renderer backend on
// it), its clock and its input source. Each frame it sets engine::Screen to the drawing buffer's
// size, writes the finger into engine::Input (Input::BeginFrame, then PointerDown / PointerMove /
// PointerUp, positions in screen pixels with the origin bottom-left) and calls Frame(dt). Frame
// sizes the canvases to the screen, hands the frame's press, drag and release to the interface's
// event system and runs the frame loop, which draws the scene and then the interface.
//
// Build resets Time and Input, seeds the shared Random, loads the palette, makes its scene the
// active one and builds into it; the destructor takes it down again (sandbox and game pieces
// first, then the scene). One HostScene at a time.
//
// With a scene name other than "Game", it builds that scene of the content folder instead: its
// objects as content describes them, a physics world, the sandboxes' event system for presses.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/loop/Loop.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/devtools/AdsSandbox.h"
#include "game/devtools/LevelSandbox.h"
#include "game/devtools/PushableSandbox.h"
#include "game/devtools/RenderSandbox.h"
#include "game/devtools/ShooterSandbox.h"
#include "game/flow/GameScene.h"

#include <memory>
#include <string>


namespace varnock
{
struct HostSceneOptions
{
    std::string contentFolder = "content";
    std::string sandbox;       // empty: the game; else render | shooter | level | ads | pushable | ui
    int units = 2000;          // the render sandbox's crowd
    unsigned randomState = 1;  // the shared Random's seed
    int environment = 0;       // the shooter, level and pushable sandboxes' scenery variant
    int level = 10;            // the level sandbox's player level
    bool follow = false;       // the level sandbox: the follow camera instead of the view from above
    int skin = 0;              // the shooter sandbox's launcher skin
    std::string screen = "menu"; // the interface sandbox's screen: menu | settings | hud | success | failure
    bool houseAdverts = true;
    bool consentApplies = false; // the game: the consent regulation applies (try its banner and settings)  // the game: the publisher's house adverts (off for bots and replays)
    // Empty or "Game": the game (or the sandbox); else that scene of the content folder
    // (scenes/NAME.json), built as content describes it with a physics world: "Template".
    std::string scene;
};

class HostScene
{
public:
    // Null, with `error` saying what failed, when the sandbox is unknown or what it needs does not
    // load; the active scene is then unset again.
    static std::unique_ptr<HostScene> Build(engine::RenderBackend& backend, const HostSceneOptions& options,
                                            std::string& error);
    ~HostScene();
    HostScene(const HostScene&) = delete;
    HostScene& operator=(const HostScene&) = delete;

    // One frame of `deltaTime` game seconds at the screen size now in force.
    void Frame(float deltaTime);

    engine::Scene& GetScene() { return m_Scene; }
    engine::SceneRenderer& Renderer() { return m_Renderer; }
    // The event system the interface's presses go through (the game scene's own in the game).
    engine::EventSystem& Events();

    // What was built; null for the others.
    GameScene* Game() const { return m_Game.get(); }
    devtools::RenderSandboxDirector* RenderDirector() const { return m_Director.Get(); }
    devtools::ShooterSandbox* Shooter() const { return m_Shooter.get(); }
    devtools::LevelSandbox* Level() const { return m_Level.get(); }
    devtools::AdsSandbox* Ads() const { return m_Ads.get(); }
    devtools::PushableSandbox* Pushable() const { return m_Pushable.get(); }

private:
    explicit HostScene(engine::RenderBackend& backend, const std::string& sceneName);
    bool BuildContent(const HostSceneOptions& options, std::string& error);

    engine::Scene m_Scene;
    engine::FrameLoop m_Loop;
    engine::SceneRenderer m_Renderer;
    engine::UiDrawBuilder m_Interface;
    engine::EventSystem m_Events; // the sandboxes'
    // Destroyed before the scene they live in.
    std::unique_ptr<GameScene> m_Game;
    std::unique_ptr<devtools::ShooterSandbox> m_Shooter;
    std::unique_ptr<devtools::LevelSandbox> m_Level;
    std::unique_ptr<devtools::AdsSandbox> m_Ads;
    std::unique_ptr<devtools::PushableSandbox> m_Pushable;
    engine::Ref<devtools::RenderSandboxDirector> m_Director;
    // A content scene's loaded content and physics world.
    std::unique_ptr<engine::AssetDatabase> m_SceneContent;
    std::unique_ptr<engine::PhysicsWorld> m_Physics;
};
} // namespace varnock
