// The template's pieces in small scenes: the analytics' level string and events, the input relay's
// delivery at the physics step, a screen's timed hide, and the incremental example's fire rate.
#include "game/GameTestSupport.h"

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/economy/IncrementalData.h"
#include "game/template/Analytics.h"
#include "game/template/IncrementalExample.h"
#include "game/template/InputManager.h"
#include "game/template/LevelManager.h"
#include "game/template/SaveManager.h"
#include "game/template/UIScreen.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
// Checks components in small scenes whose time moves only when a test calls Frame, so each
// expected value can be worked out from the frame lengths. A test builds its objects inside Author
// and runs a first Frame to get the starting work done before it acts on them. Analytics events
// are read from the fixture's recorder, while the input relay's events are static and need their
// receivers removed by hand.
class TemplateTest : public gametest::SceneTest
{
};

TEST_F(TemplateTest, AnalyticsReportsTheSavedLevelWithThreeDigits)
{
    // Written before the objects are built, because the save manager loads its file as it comes to
    // life.
    std::ofstream(m_DataFolder / "save.json") << R"({"m_LevelIndex":4})";
    LevelManager* levels = nullptr;
    Author([&] {
        engine::GameObject* object = scene().CreateGameObject("Template");
        object->AddComponent<SaveManager>();
        levels = object->AddComponent<LevelManager>();
        object->AddComponent<Analytics>();
    });
    Frame(); // Start: the level manager reads the save, the analytics subscribe
    EXPECT_EQ(Analytics::LevelString(), "004");
    EXPECT_EQ(levels->m_LevelIndex, 4);

    levels->StartGame();
    levels->EndGame(false); // a defeat sends nothing
    levels->ResetGame();
    levels->StartGame();
    levels->EndGame(true);
    const auto& events = m_Analytics.Events();
    // Two starts, one completion and one named event: the defeat adds nothing, but the replay
    // after it reports a second start for the same level.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(events[1].status, ProgressionStatus::Start);
    EXPECT_EQ(events[2].status, ProgressionStatus::Complete);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(events[i].progression, std::vector<std::string>{"004"}) << i;
    // The win has already moved the index on to 5, yet the event must carry 004.
    EXPECT_EQ(events[3].name, "game:levelComplete:004") << "the level played, not the next one";
    EXPECT_EQ(levels->m_LevelIndex, 5);
    EXPECT_EQ(SaveManager::Instance()->m_Save.m_LevelIndex, 5);

    // Out of turn: a second end, a start before the reset.
    levels->EndGame(true);
    // The level has ended but was not reset, so this start must be ignored: no third Start event,
    // and the index stays at 5.
    levels->StartGame();
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(levels->m_LevelIndex, 5);
}

TEST_F(TemplateTest, APressAndReleaseBetweenTwoStepsArriveAtTheSameStep)
{
    Author([&] { scene().CreateGameObject("Input")->AddComponent<InputManager>(); });
    std::string events;
    int step = 0;
    // Each entry records the event, its x and the step it came in, so "down10@1" is a press at x
    // 10 delivered in step 1.
    const auto down = InputManager::OnInputDown.Add([&](engine::Vector3 p) { events += "down" + std::to_string(int(p.x)) + "@" + std::to_string(step) + " "; });
    const auto up = InputManager::OnInputUp.Add([&](engine::Vector3 p) { events += "up" + std::to_string(int(p.x)) + "@" + std::to_string(step) + " "; });
    // Any stay would end up in the compared string, so the test also proves that a press and
    // release within one step raise none.
    const auto stay = InputManager::OnInputStay.Add([&](engine::Vector3) { events += "stay "; });
    engine::Input::Reset();
    Frame(0.02f); // the first step
    step = 1;
    engine::Input::BeginFrame();
    engine::Input::PointerDown({10, 20});
    // The three short frames add up to 0.005 + 0.005 + 0.01 = 0.02 s, the length of the first
    // frame, so the next step falls in the third.
    Frame(0.005f); // no step in this frame or the next
    engine::Input::BeginFrame();
    engine::Input::PointerUp({30, 20});
    Frame(0.005f);
    EXPECT_EQ(events, "");
    // Nothing is pressed or released in this frame: the relay must have kept both events, each
    // with its own position, from the frames before.
    engine::Input::BeginFrame();
    Frame(0.01f); // the next step
    EXPECT_EQ(events, "down10@1 up30@1 ");
    // The receivers capture this test's locals by reference and the events are static, so one left
    // behind would be called with dangling references.
    InputManager::OnInputDown.Remove(down);
    InputManager::OnInputUp.Remove(up);
    InputManager::OnInputStay.Remove(stay);
    engine::Input::Reset();
}

TEST_F(TemplateTest, HideWithANegativeDurationScalesToZeroOverHalfARealSecond)
{
    UIScreen* screen = nullptr;
    Author([&] { screen = scene().CreateGameObject("Screen")->AddComponent<UIScreen>(); });
    Frame();
    screen->Hide(-1.0f);
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    // The scale falls in a straight line from 1: 1 - 0.3 / 0.5 = 0.4.
    EXPECT_NEAR(screen->transform()->localScale().x, 0.4f, 1e-4f) << "0.3 of 0.5 s";
    Frame(0.1f);
    EXPECT_GT(screen->transform()->localScale().x, 0.0f);
    Frame(0.1f);
    // Compared exactly: the hide has to finish on zero itself, not on a rounding remainder of five
    // 0.1 s frames.
    EXPECT_EQ(screen->transform()->localScale(), engine::Vector3(0.0f));
    // Displayed again half-way through a hide: the hide stops, the display starts from there.
    screen->Display(0.0f);
    screen->Hide(0.5f);
    Frame(0.25f);
    // The hide is at 0.5 here. Half of a 0.5 s display from there gives 0.5 + 0.5 × 0.5 = 0.75,
    // where a display restarted from zero would give 0.5.
    screen->Display(0.5f);
    Frame(0.25f);
    EXPECT_NEAR(screen->transform()->localScale().x, 0.75f, 1e-4f);
    Frame(0.25f);
    EXPECT_EQ(screen->transform()->localScale(), engine::Vector3(1.0f));
}

TEST_F(TemplateTest, WithAFireRateOfFourTheExampleFiresEveryQuarterSecondWhileShooting)
{
    // The test keeps ownership and the example gets plain pointers, so both data objects must
    // outlive the frames below.
    auto size = std::make_unique<IncrementalFramework::IncrementalData>();
    size->m_Key = "TemplateTest.BulletSize";
    size->m_BaseValue = 3.0f;
    auto rate = std::make_unique<IncrementalFramework::IncrementalData>();
    rate->m_Key = "TemplateTest.FireRate";
    rate->m_BaseValue = 4.0f;
    IncrementalExample* example = nullptr;
    Author([&] {
        engine::GameObject* camera = scene().CreateGameObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        example = scene().CreateGameObject("Example")->AddComponent<IncrementalExample>();
        example->bulletSizeData = size.get();
        example->fireRateData = rate.get();
    });
    Frame(); // Start
    // The interval is one second divided by the rate: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(example->m_ShootInterval, 0.25f);
    EXPECT_EQ(example->m_Scale, engine::Vector3(1.5f));
    // Four intervals go by without shooting. They must not be saved up, or the count after the
    // next 60 frames would be more than 4.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(example->ShotCount(), 0) << "not shooting";
    example->SetIsShooting(true);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(example->ShotCount(), 4);
    for (int i = 0; i < 60; ++i)
        Frame();
    // Another 60 frames bring exactly four more, one shot per 15 frames, so the timing does not
    // drift.
    EXPECT_EQ(example->ShotCount(), 8);
    engine::GameObject* sphere = scene().Find("Sphere");
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->transform()->localScale(), engine::Vector3(1.5f));
}
} // namespace
