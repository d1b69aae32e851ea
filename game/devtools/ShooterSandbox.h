#pragma once
// ShooterSandbox: the player's shooter in a walled arena, facing a group of enemy units that
// stand guard until allies come near. Hold to charge, drag to slide, release to fire: the burst
// runs into the arena after the shot delay and the camera follows the carrier. It is where the
// shooter's feel is tuned (charge speed, burst size, spread, movement) and where an input fault is
// reproduced; the window (`varnock play --sandbox shooter`) and a headless test both build it.

#include "engine/core/Core.h"
#include "game/crowd/CrowdPrefabFactory.h"

#include <memory>

namespace engine
{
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

namespace varnock::devtools
{
struct ShooterSandboxOptions
{
    int enemies = 60;        // the guard group
    float arenaLength = 40.0f;
    float arenaHalfWidth = 6.0f;
};

// Everything the sandbox owns beside the scene's own objects: the unit templates, the physics
// world and the upgrade values. Destroy it before the scene it was built into.
struct ShooterSandbox
{
    std::unique_ptr<engine::Scene> prefabStore;
    CrowdPrefabs prefabs;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<IncrementalFramework::IncrementalData> chargeSpeed, maxUnits, giantPower;

    engine::Ref<Player> player;
    engine::Ref<MainCamera> camera;
    engine::Ref<GameInput> input;
    engine::Ref<CrowdController> allies, enemies;
    engine::Ref<engine::Transform> carrier;

    ShooterSandbox();
    ~ShooterSandbox();
};

// Builds the sandbox into `scene`, stepped by `loop`; the guard group is spawned at once.
std::unique_ptr<ShooterSandbox> BuildShooterSandbox(engine::Scene& scene, engine::FrameLoop& loop,
                                                    const ShooterSandboxOptions& options = {});
} // namespace varnock::devtools
