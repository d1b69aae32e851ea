#pragma once
// The crowd fixture plus the enemy side: an opponent controller wired to both crowds, a charge
// speed upgrade in a temporary preferences store, opponent and wave data made in code, and chunks
// built as plain objects holding spawners (a tower with its health), as a level lays them out.

#include "../crowd/CrowdFixture.h"

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/prefs/Prefs.h"
#include "game/economy/IncrementalData.h"
#include "game/interactables/Attackable.h"
#include "game/opponents/NormalOpponentBrain.h"
#include "game/opponents/Opponent.h"
#include "game/opponents/OpponentController.h"
#include "game/opponents/OpponentData.h"
#include "game/opponents/UnitWaveData.h"

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

class OpponentFixture : public CrowdFixture
{
protected:
    // Frames of exactly 1/16 s, so game time adds up without rounding.
    static constexpr float FRAME = 0.0625f;

    void SetUp() override
    {
        CrowdFixture::SetUp();
        engine::Random::InitState(4242);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataFolder = std::filesystem::temp_directory_path() /
                     ("varnock-opponents-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                      std::to_string(::getpid()));
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        prefs = std::make_unique<engine::Preferences>((dataFolder / "preferences.json").string());
        engine::PlayerPrefs::Use(prefs.get());

        chargeSpeed = std::make_unique<IncrementalFramework::IncrementalData>();
        chargeSpeed->m_Key = "test.chargeSpeed";
        chargeSpeed->m_BaseValue = 5.0f;
        chargeSpeed->m_ValueIncrementationPerStep = 0.0f;

        // One wave kind: a fixed size factor of 1 and a pause of exactly 4 s (the first pause of a
        // chunk is half of it, 2 s), sending a pass every 0.25 s.
        AddWave({1.0f, 1.0f}, 0.25f, {4.0f, 4.0f});
        data = std::make_unique<OpponentData>();
        data->m_HumanErrorOffset = 1.1f;
        data->m_AverageMultiplier = 6.0f;
        data->m_TimeBeforeDynamicMechanic = 0.0f;
        data->m_SpawnsWeights = {1, 2, 3};
        data->m_StartFatigueTime = 1000.0f; // no fatigue unless a case sets it
        data->m_EndFatigueTime = 1001.0f;
        for (auto& w : waves)
            data->m_Waves.emplace_back(w.get());

        controller = scene().CreateGameObject("Opponents")->AddComponent<OpponentController>();
        controller->m_CrowdController = enemies;
        controller->m_HumanPlayerCrowdController = allies;
        controller->m_ChargeSpeedIncrementalData = chargeSpeed.get();
        controller->m_Data = data.get();
        loop->Tick(0.0f);
    }
    void TearDown() override
    {
        CrowdFixture::TearDown();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        std::filesystem::remove_all(dataFolder);
    }

    UnitWaveData* AddWave(engine::Vector2 size, float shotSpeed, engine::Vector2 wait)
    {
        auto wave = std::make_unique<UnitWaveData>();
        wave->m_MinMaxWaveSizeMultiplier = size;
        wave->m_ShotSpeed = shotSpeed;
        wave->m_MinMaxWaitTime = wait;
        waves.push_back(std::move(wave));
        if (data)
            data->m_Waves.emplace_back(waves.back().get());
        return waves.back().get();
    }

    // A chunk of the level: an object under the level root.
    engine::GameObject* Chunk(const char* name = "Chunk")
    {
        engine::GameObject* chunk = scene().CreateGameObject(name);
        chunk->transform()->SetParent(LevelRoot()->transform(), false);
        return chunk;
    }
    engine::GameObject* LevelRoot()
    {
        if (!level)
            level = scene().CreateGameObject("Level");
        return level.Get();
    }

    // A tower facing the player (down -Z) with `life` health, under `chunk`.
    Opponent* Spawner(engine::GameObject* chunk, engine::Vector3 at, ESpawnPriority priority, int32_t life = 10)
    {
        Opponent* opponent = nullptr;
        scene().SuspendLifecycle();
        engine::GameObject* tower = scene().CreateGameObject("Spawner");
        tower->transform()->SetParent(chunk->transform(), false);
        tower->transform()->SetLocalPosition(at);
        tower->transform()->SetLocalRotation(engine::Euler(0.0f, 180.0f, 0.0f));
        auto* health = tower->AddComponent<Attackable>();
        health->m_MaxLife = life;
        opponent = tower->AddComponent<Opponent>();
        opponent->m_AttackableComponent = health;
        opponent->m_SpawnPriority = priority;
        opponent->m_SpawnOffset = 1.5f;
        opponent->m_SpreadRadius = 0.5f;
        opponent->m_StartAmo = 0;
        scene().ResumeLifecycle();
        return opponent;
    }

    static std::vector<Opponent*> SpawnersOf(engine::GameObject* chunk)
    {
        std::vector<Opponent*> out;
        chunk->GetComponentsInChildren<Opponent>(out, false);
        return out;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            loop->Tick(FRAME);
    }
    // Frames until `done` holds, at most `limit`; false when it never did.
    template <class Pred>
    bool FramesUntil(Pred done, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            loop->Tick(FRAME);
        }
        return done();
    }

    NormalOpponentBrain& Brain() { return *static_cast<NormalOpponentBrain*>(controller->Brain()); }
    int RunningRoutines() { return scene().Routines().RunningCount(); }
    static void Break(Opponent* spawner) { spawner->AttackableComponent()->TakeDamage(1000); }

    std::filesystem::path dataFolder;
    std::unique_ptr<engine::Preferences> prefs;
    std::unique_ptr<IncrementalFramework::IncrementalData> chargeSpeed;
    std::vector<std::unique_ptr<UnitWaveData>> waves;
    std::unique_ptr<OpponentData> data;
    OpponentController* controller = nullptr;
    engine::Ref<engine::GameObject> level;
};
