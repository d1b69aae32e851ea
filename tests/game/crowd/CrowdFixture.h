#pragma once
// A tiny headless game for crowd tests: the unit templates and pools of the shipped content, a
// physics world, and one controller per side, driven by fixed frame times.

#include "engine/assets/Assets.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/CrowdPrefabFactory.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"

#include <gtest/gtest.h>

#include <memory>

// The game's content folder, loaded once per test program (tests run in the source tree). Its
// templates never wake; each fixture copies them into its own scene through its own pools.
inline const engine::AssetDatabase& ShippedContent()
{
    static engine::AssetDatabase* content = [] {
        auto* db = new engine::AssetDatabase();
        const engine::ContentFaults faults = CrowdPrefabFactory::LoadContent(*db, "content");
        for (const engine::ContentFault& fault : faults)
            ADD_FAILURE() << fault.ToString();
        return db;
    }();
    return *content;
}

class CrowdFixture : public ::testing::Test
{
protected:
    static constexpr float STEP = 0.02f;

    void SetUp() override { Build(); }
    void TearDown() override { Tear(); }
    // A fresh game for the next case of a table.
    void Rebuild()
    {
        Tear();
        Build();
    }

    // One frame of one fixed step.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            loop->Tick(STEP);
    }
    // Frames until everything spawned so far is armed.
    void Arm() { Step(6); }

    Unit* Ally(engine::Vector3 at, engine::Vector3 dir = {0, 0, 1})
    {
        return allies->AddUnit(at, dir, prefabs.m_AllyUnitPool.get(), false);
    }
    Unit* Enemy(engine::Vector3 at, engine::Vector3 dir = {0, 0, -1})
    {
        return enemies->AddUnit(at, dir, prefabs.m_EnemyUnitPool.get(), false);
    }
    static bool InPool(const Unit* unit) { return !unit->gameObject()->activeInHierarchy(); }

    CrowdPrefabs prefabs;
    std::unique_ptr<engine::Scene> sceneOwner;
    std::unique_ptr<engine::FrameLoop> loop;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Scene* scenePtr = nullptr;
    PoolManager* pools = nullptr;
    CrowdController* allies = nullptr;
    CrowdController* enemies = nullptr;

    engine::Scene& scene() { return *scenePtr; }

private:
    void Build()
    {
        engine::Time::Reset();
        std::string error;
        ASSERT_TRUE(CrowdPrefabFactory::Load(ShippedContent(), 16, prefabs, error)) << error;
        sceneOwner = std::make_unique<engine::Scene>("CrowdTest");
        scenePtr = sceneOwner.get();
        engine::Scene::SetActive(scenePtr);
        loop = std::make_unique<engine::FrameLoop>(*scenePtr);
        physics = std::make_unique<engine::PhysicsWorld>(*loop);
        pools = scenePtr->CreateGameObject("Pools")->AddComponent<PoolManager>();
        CrowdPrefabFactory::RegisterPools(*pools, prefabs);
        allies = scenePtr->CreateGameObject("Allies")->AddComponent<CrowdController>();
        enemies = scenePtr->CreateGameObject("Enemies")->AddComponent<CrowdController>();
        CrowdPrefabFactory::ConfigureController(*allies, UnitType::ALLY, prefabs);
        CrowdPrefabFactory::ConfigureController(*enemies, UnitType::ENEMY, prefabs);
        loop->Tick(0.0f); // starts: the pool manager fills its pools
    }
    void Tear()
    {
        physics.reset();
        loop.reset();
        sceneOwner.reset();
        engine::Scene::SetActive(nullptr);
        prefabs = CrowdPrefabs();
    }
};
