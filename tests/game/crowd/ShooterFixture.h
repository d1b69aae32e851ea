/*
 * Builds a playable shooter scene on top of the crowd scene for each test and takes it apart
 * afterwards. Setup installs the preferences store and the haptics recorder first, then the
 * upgrade values, then the camera and the shooter, whose references are filled in while the
 * lifecycle is suspended. Tests then drive the shooter through input events and fixed-length
 * frames, and read the result from the crowd or from the recorded haptic requests. The store and
 * the recorder are installed globally, so teardown has to uninstall both before their owner goes
 * away.
 */
#pragma once
// The crowd fixture plus the player's shooter: a body it slides, a camera looking down the arena,
// upgrade values in a temporary preferences store, and a recording haptics backend.

#include "CrowdFixture.h"

#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/ObjectPhysic.h"
#include "game/crowd/Player.h"
#include "game/economy/IncrementalData.h"
#include "game/services/Haptics.h"

#include <filesystem>
#include <unistd.h>

class ShooterFixture : public CrowdFixture
{
protected:
    void SetUp() override
    {
        CrowdFixture::SetUp();
        // A fixed seed makes the random draws of a test repeat from run to run.
        engine::Random::InitState(777);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests running in parallel out of each
        // other's folder; the removal below clears what an earlier process with the same id may
        // have left.
        dataFolder = std::filesystem::temp_directory_path() /
                     ("varnock-shooter-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                      std::to_string(::getpid()));
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        prefs = std::make_unique<engine::Preferences>((dataFolder / "preferences.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        engine::Haptics::SetBackend(&haptics);
        haptics.m_LogRequests = false;

        chargeSpeed = Upgrade("test.chargeSpeed", 10.0f);
        maxUnits = Upgrade("test.maxUnits", 20.0f);
        giantPower = Upgrade("test.giantPower", 50.0f);

        // Suspended so that the components get their references before the scene starts them;
        // resumed once the player is fully wired.
        scene().SuspendLifecycle();
        engine::GameObject* cameraObject = scene().CreateGameObject("Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetPixelSize(540, 960);
        cameraObject->transform()->SetPosition({0, 10, -10});
        cameraObject->transform()->SetRotation(engine::Euler(30, 0, 0));

        engine::GameObject* shooter = scene().CreateGameObject("Shooter");
        engine::GameObject* body = scene().CreateGameObject("Body");
        body->transform()->SetParent(shooter->transform());
        physic = body->AddComponent<ObjectPhysic>();
        player = shooter->AddComponent<Player>();
        player->m_CrowdController = allies;
        player->m_Physic = physic;
        player->m_GameCamera = camera;
        player->m_SpawnOffset = 1.0f;
        player->m_ChargeSpeedIncremental = chargeSpeed.get();
        player->m_MaxUnitsIncremental = maxUnits.get();
        player->m_GiantPowerIncremental = giantPower.get();
        scene().ResumeLifecycle();
        loop->Tick(0.0f);
        // Drops whatever the start-up tick requested, so a test counts only its own haptics.
        haptics.Clear();
    }
    void TearDown() override
    {
        engine::Haptics::SetBackend(nullptr);
        CrowdFixture::TearDown();
        // The global pointer is cleared after the base teardown, which can still use the store,
        // and before the reset, which would leave it dangling.
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        std::filesystem::remove_all(dataFolder);
    }

    static std::unique_ptr<IncrementalFramework::IncrementalData> Upgrade(const char* key, float value)
    {
        auto data = std::make_unique<IncrementalFramework::IncrementalData>();
        data->m_Key = key;
        data->m_BaseValue = value;
        data->m_ValueIncrementationPerStep = 0.0f;
        return data;
    }

    // Frames of exactly 1/16 s, so charges add up without rounding.
    static constexpr float FRAME = 0.0625f;
    // Sixteen of these frames make exactly 1 s.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            loop->Tick(FRAME);
    }
    int Count(engine::HapticTypes type) const
    {
        int n = 0;
        for (engine::HapticTypes t : haptics.Requests())
            n += t == type ? 1 : 0;
        return n;
    }

    std::filesystem::path dataFolder;
    std::unique_ptr<engine::Preferences> prefs;
    StarterKit::RecordingHapticsBackend haptics;
    // Owned here because the player holds only raw pointers to them.
    std::unique_ptr<IncrementalFramework::IncrementalData> chargeSpeed, maxUnits, giantPower;
    engine::Camera* camera = nullptr;
    ObjectPhysic* physic = nullptr;
    Player* player = nullptr;
};
