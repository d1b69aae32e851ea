// The shooter's burst through a shipped chunk's gate, driven like a player: hold, release, and
// every unit of the burst is doubled by the gate it runs through.
#include "../devtools/ShooterSandboxFixture.h"

#include "engine/assets/Assets.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/CrowdLayers.h"
#include "game/crowd/Player.h"
#include "game/interactables/EffectorsController.h"
#include "game/level/LevelDesignChunk.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
class ShooterThroughGates : public ShooterSandboxFixture
{
protected:
    void SetUp() override
    {
        options.enemies = 0; // nothing to fight: every unit reaches the gates
        ShooterSandboxFixture::SetUp();
    }
};

TEST_F(ShooterThroughGates, ABurstThroughTheFirstChunksLeftGateIsDoubled)
{
    ASSERT_NE(sandbox, nullptr);
    // FightChunk1 laid so that its x2 gate (chunk x -3) stands straight ahead of the shooter, and
    // the shooter on the chunk's player spot (chunk z 3).
    const GameObject* chunkTemplate = sandbox->content->FindPrefab("FightChunk1");
    ASSERT_NE(chunkTemplate, nullptr);
    const Vector3 shooter = sandbox->carrier->position();
    GameObject* chunkObject = Instantiate(chunkTemplate, shooter + Vector3(3.0f, 0.0f, -3.0f), QuaternionIdentity);
    auto* chunk = chunkObject->GetComponent<LevelDesignChunk>();
    ASSERT_NE(chunk, nullptr);
    chunk->Init();
    auto* effectors = scene.CreateGameObject("Effectors")->AddComponent<EffectorsController>();
    effectors->m_CollisionLayerMask = 1u << CrowdLayers::ALLY_UNIT;
    effectors->Init(chunk->m_Effectors); // the round starts

    CrowdController* allies = sandbox->allies.Get();
    int spawned = 0, copies = 0;
    allies->onUnitSpawn.Add([&](Unit*) { ++spawned; });
    allies->onUnitMultiplyEvent.Add([&] { ++copies; });

    Down({270, 300});
    Frames(60); // 1 s of charge
    Up({270, 300});
    Frames(240); // the shot delay, then 3.5 s: the burst is through the gate and beyond
    const int fired = spawned - copies;
    EXPECT_GE(fired, 10);
    EXPECT_EQ(copies, fired) << "each unit of the burst doubled, once";
    EXPECT_EQ(allies->CurrentUnitCount(), 2 * fired);
}
} // namespace
