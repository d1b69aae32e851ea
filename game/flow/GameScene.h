#pragma once
// GameScene: the game itself, set up in a scene — one set-up for every host. The window, the
// browser and the headless runs each supply a clock, a screen size and a pointer source, and call
// the same two things: Build once, and Frame for every frame. The pointer path is the same for
// every source: the host writes the finger into engine::Input (Input::BeginFrame, then
// PointerDown / PointerMove / PointerUp, as the window does from its events), and Frame hands that
// frame's press, drag and release to the interface's event system before the frame runs.
//
// Build loads the content folder (palette first), installs it for lookups by name (Resources),
// builds content/scenes/Game.json into the scene
// and makes the links content cannot hold: the two crowds' pools and layer masks, the shooter's
// crowd (a prefab copy in a scene takes no field values), the physics world. The loader in the
// scene then loads the game mode, and the first frame broadcasts MAIN_MENU, which lays out the
// first level.
//
// What the scene set-up owns beside the scene's objects — the loaded content (the templates and
// data assets the scene refers to), the pools' descriptors and the physics world — lives in this
// object: destroy it before the scene.

#include "engine/core/Core.h"
#include "engine/math/Types.h"
#include "game/crowd/CrowdPrefabFactory.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine
{
class AssetDatabase;
class EventSystem;
class FrameLoop;
class PhysicsWorld;
} // namespace engine
class CrowdController;
class GameInput;
class HouseQuenbyServices;
class MainCamera;
class Player;
class VarnockGameMode;
class VarnockGameModeLoader;

namespace varnock
{
struct GameSceneOptions
{
    std::string contentFolder = "content";
    // Above 0, the crowds' pools are sized for that many units a side; 0 keeps content's sizes.
    uint32_t unitsPerSide = 0;
    // The publisher's house adverts and consent dialogs (content's PublisherSettings), installed
    // behind Quenby for as long as the game scene lives. Off, Quenby keeps whatever services are
    // installed (by default none: no adverts, events still tracked), as a headless run wants.
    bool houseAdverts = false;
    // With the house adverts: the consent regulation applies whatever content's settings say (the
    // command line's --consent-applies, to try the consent banner and settings).
    bool consentApplies = false;
};

class GameScene
{
public:
    // Made ready when the scene is built (measured with bench_sim: a level's peaks stay below).
    static constexpr int c_ReservedTweens = 255;
    static constexpr int c_ReservedRoutineFrames = 8;
    static constexpr std::size_t c_ReservedInputListeners = 16;

    // Null, with `error` naming the file, the JSON pointer and the fault, when content does not
    // load or the game scene lacks a piece the game needs; nothing is then left in `scene`.
    static std::unique_ptr<GameScene> Build(engine::Scene& scene, engine::FrameLoop& loop, const GameSceneOptions& options,
                                            std::string& error);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // One frame of `deltaTime` game seconds at the screen size now in force (Screen): this
    // frame's pointer from Input to the event system, then the frame loop.
    void Frame(float deltaTime);

    engine::Scene& GetScene() const { return m_Scene; }
    engine::EventSystem& Events() const { return *m_Events; }
    // The loaded game mode (the loader's private copy), or null.
    VarnockGameMode* Mode() const;
    VarnockGameModeLoader* Loader() const;
    Player* Shooter() const;
    CrowdController* Allies() const;
    CrowdController* Enemies() const;
    const engine::AssetDatabase& Content() const { return *m_Content; }

private:
    GameScene(engine::Scene& scene, engine::FrameLoop& loop);

    engine::Scene& m_Scene;
    engine::FrameLoop& m_Loop;
    std::unique_ptr<engine::AssetDatabase> m_Content;
    CrowdPrefabs m_Prefabs;
    std::unique_ptr<engine::PhysicsWorld> m_Physics;
    std::unique_ptr<engine::EventSystem> m_Events;
    std::unique_ptr<HouseQuenbyServices> m_Services;
    engine::Ref<VarnockGameModeLoader> m_Loader;
    engine::Ref<Player> m_Player;
    engine::Ref<CrowdController> m_Allies;
    engine::Ref<CrowdController> m_Enemies;
};
} // namespace varnock
