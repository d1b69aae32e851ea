#pragma once
// ShooterSandbox: the player's shooter in a walled arena, facing a group of enemy units that
// stand guard until allies come near. Hold to charge, drag to slide, release to fire: the burst
// runs into the arena after the shot delay and the camera follows the carrier. It is where the
// shooter's feel is tuned (charge speed, burst size, spread, movement) and where an input fault is
// reproduced; the window (`varnock play --sandbox shooter`) and a headless test both build it.
//
// The shooter, its carrier, the camera and the scenery come from content: the stage of the game
// scene (content/scenes/Game.json: its camera, carrier and environment, nothing else of it) with the
// Shooter prefab (content/prefabs/Shooter.json); so do the units, their effects and pools
// (CrowdPrefabFactory). The sandbox adds its own two crowds' controllers and pool manager, the
// physics world, the arena's walls, the guard group and the play area that takes presses.

#include "engine/core/Core.h"
#include "game/crowd/CrowdPrefabFactory.h"

#include <memory>
#include <string>

namespace engine
{
class AssetDatabase;
class FrameLoop;
class PhysicsWorld;
} // namespace engine
namespace IncrementalFramework
{
class IncrementalData;
}
class CrowdController;
class GameInput;
class MainCamera;
class Player;
class PlayerFever;

namespace varnock::devtools
{
struct ShooterSandboxOptions
{
    std::string contentFolder = "content";
    int enemies = 60; // the guard group
    float arenaLength = 40.0f;
    float arenaHalfWidth = 6.0f; // the walls; the prefab's sideways limit keeps the shooter inside
    // The upgrades as a player has them some way into the game (charge speed step 8, units per
    // burst step 20), so the sandbox shows a full-sized burst: 30 units in 2.5 s. The prefab itself
    // names the game's upgrade assets, which start at 8 units/s and 10 units.
    float chargeSpeed = 12.0f;
    float maxUnits = 30.0f;
    int skin = 0; // the shooter's launcher skin (0 Classic, 1 Twin, 2 Mortar; wraps)
};

// Everything the sandbox owns beside the scene's own objects: the loaded content (which holds the
// unit templates), the pool descriptors, the physics world and the upgrade values. Destroy it
// before the scene it was built into.
struct ShooterSandbox
{
    std::unique_ptr<engine::AssetDatabase> content;
    CrowdPrefabs prefabs;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<IncrementalFramework::IncrementalData> chargeSpeed, maxUnits, giantPower;

    engine::Ref<Player> player;
    engine::Ref<PlayerFever> fever; // fills from the guards' deaths
    engine::Ref<MainCamera> camera;
    engine::Ref<GameInput> input;
    engine::Ref<CrowdController> allies, enemies;
    engine::Ref<engine::Transform> carrier;

    ShooterSandbox();
    ~ShooterSandbox();
};

// Builds the sandbox into `scene`, stepped by `loop`; the guard group is spawned at once. Null, with
// `error` saying what and where, when the content folder does not load or its game scene lacks the
// shooter or the camera; nothing is then left in `scene`.
std::unique_ptr<ShooterSandbox> BuildShooterSandbox(engine::Scene& scene, engine::FrameLoop& loop,
                                                    const ShooterSandboxOptions& options, std::string& error);
} // namespace varnock::devtools
