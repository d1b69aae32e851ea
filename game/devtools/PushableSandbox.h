#pragma once
// PushableSandbox: the shipped pushable block in the middle of a lane, with allies walking into it
// from behind and enemies from the front at rates of their own. Pushers enrol, the block shows
// the difference, takes the leading side's colour, bends towards the losing side and slides; once
// pushed past an end of its path it sinks, and a fresh block takes its place. It is where the
// block's speed, zones, bend and path are tuned; the window (`varnock play --sandbox pushable`)
// and a headless test both build it.
//
// The scenery comes from content (the game scene's Environment), the block from the
// PushableBlock prefab, the units and pools from CrowdPrefabFactory; the sandbox adds a camera
// looking down the lane, the physics world, the two crowds and the director that feeds them.

#include "engine/core/Core.h"
#include "game/crowd/CrowdPrefabFactory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
class AssetDatabase;
class FrameLoop;
class PhysicsWorld;
} // namespace engine
class CrowdController;
class PushableBlock;

namespace varnock::devtools
{
struct PushableSandboxOptions
{
    std::string contentFolder = "content";
    // Units per second walking into the block from each side: allies win by 2 a second.
    float alliesPerSecond = 5.0f;
    float enemiesPerSecond = 3.0f;
    // Seconds between a block's end and the next one.
    float pause = 1.5f;
};

// Feeds both crowds and puts a fresh block in place once the last one is gone.
class PushableSandboxDirector : public engine::Component
{
public:
    engine::Ref<CrowdController> m_Allies, m_Enemies;
    const engine::GameObject* m_BlockPrefab = nullptr; // a content template, alive with the content
    float m_AlliesPerSecond = 5.0f;
    float m_EnemiesPerSecond = 3.0f;
    float m_Pause = 1.5f;

    engine::Ref<PushableBlock> m_Block;
    int32_t m_BlocksBuilt = 0;

    // A fresh block at the lane's centre; the crowds cleared.
    void PlaceBlock();
    void Update() override;

private:
    float m_AllyDebt = 0.0f, m_EnemyDebt = 0.0f;
    float m_Gone = 0.0f; // seconds since the block went
};

struct PushableSandbox
{
    std::unique_ptr<engine::AssetDatabase> content;
    CrowdPrefabs prefabs;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Ref<PushableSandboxDirector> director;
    engine::Ref<CrowdController> allies, enemies;

    PushableSandbox();
    ~PushableSandbox();
};

// Builds the sandbox into `scene`, stepped by `loop`. Null, with `error` saying what and where, when
// the content does not load or lacks the block; nothing is then left in `scene`.
std::unique_ptr<PushableSandbox> BuildPushableSandbox(engine::Scene& scene, engine::FrameLoop& loop,
                                                      const PushableSandboxOptions& options, std::string& error);
} // namespace varnock::devtools
