#pragma once
// Shared set-up for the game's tests: a fresh scene and frame loop, reset time, a fixed random
// state, an empty preferences store and an in-memory analytics client.

#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/services/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace gametest
{
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        engine::Random::InitState(12345);
        // Preferences and analytics live in a fresh temporary data folder, never the user's.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_DataFolder = std::filesystem::temp_directory_path() /
                       ("varnock-test-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                        std::to_string(::getpid())); // other checkouts may run the same test at once
        std::filesystem::remove_all(m_DataFolder);
        std::filesystem::create_directories(m_DataFolder);
        engine::DataFolder::SetPath(m_DataFolder.string());
        m_Prefs = std::make_unique<engine::Preferences>((m_DataFolder / "preferences.json").string());
        engine::PlayerPrefs::Use(m_Prefs.get());
        engine::Scene::SetActive(m_Scene.get());
        AnalyticsClient::Use(&m_Analytics);
    }
    void TearDown() override
    {
        m_Loop.reset();
        m_Scene.reset();
        engine::Scene::SetActive(nullptr);
        AnalyticsClient::Use(nullptr);
        engine::PlayerPrefs::Use(nullptr);
        m_Prefs.reset();
        engine::DataFolder::SetPath("");
        std::filesystem::remove_all(m_DataFolder);
    }

    engine::Scene& scene() { return *m_Scene; }
    // One frame of 1/60 s.
    void Frame(float seconds = 1.0f / 60.0f) { m_Loop->Tick(seconds); }

    // Builds objects without waking them, so that authored fields are set before Awake. Nests: only
    // the outermost call wakes the scene.
    template <class Build>
    void Author(Build&& build)
    {
        const bool outermost = !m_Scene->IsLifecycleSuspended();
        m_Scene->SuspendLifecycle();
        build();
        if (outermost)
            m_Scene->ResumeLifecycle();
    }

    std::filesystem::path m_DataFolder;
    std::unique_ptr<engine::Preferences> m_Prefs;
    std::unique_ptr<engine::Scene> m_Scene = std::make_unique<engine::Scene>("test");
    std::unique_ptr<engine::FrameLoop> m_Loop = std::make_unique<engine::FrameLoop>(*m_Scene);
    AnalyticsClient m_Analytics{""};
};
} // namespace gametest
