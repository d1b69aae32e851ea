// A headless game scene built from content, played across a restart of the application: the
// loader broadcasts MAIN_MENU at start, real presses on the play and home buttons switch phases,
// phase listeners show and hide objects (and thereby which button a press hits), a won level
// raises the stored player level and pays currency, an upgrade is bought with the stored currency,
// and the pool hands out and takes back copies. The second session opens the same preferences file.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Math.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UI.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"
#include "game/flow/GameMode.h"
#include "game/flow/GamePhaseListener.h"
#include "game/flow/HomeButton.h"
#include "game/flow/PhaseListenerInitializer.h"
#include "game/flow/PlayButton.h"
#include "game/flow/Progression.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/services/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace StarterKit;
using IncrementalFramework::IncrementalCurrency;
using IncrementalFramework::IncrementalData;

// The small game mode of this scene: a won or lost level pays kills × the reward upgrade, a won one
// raises the player level; the level text is the player level written with three digits.
class SceneTestMode : public GameMode
{
    VARNOCK_FIELDS(SceneTestMode);

public:
    engine::Ref<IncrementalData> m_RewardIncremental;
    int32_t KillCount = 0;

    using GameMode::ChangeSubPhase;

    void OnEnterInGame() override
    {
        KillCount = 0;
        ChangeSubPhase(GameSubPhase::ROUND_PLAY);
    }
    void OnEnterSuccess() override
    {
        ChangeSubPhase(GameSubPhase::NONE);
        IncrementalCurrency::AddCurrency(CalculateBaseReward());
        Progression::IncrementPlayerLevel();
    }
    void OnEnterFailure() override
    {
        ChangeSubPhase(GameSubPhase::NONE);
        IncrementalCurrency::AddCurrency(CalculateBaseReward());
    }
    std::optional<std::string> GetProgressionEventLevel() override
    {
        char text[16];
        std::snprintf(text, sizeof text, "%03d", Progression::PlayerLevelId());
        return std::string(text);
    }
    int32_t GetProgressionEventScore() override { return KillCount; }

    int32_t CalculateBaseReward() const
    {
        return static_cast<int32_t>(std::floor(m_RewardIncremental->GetCurrentValue() * static_cast<float>(KillCount)));
    }
};

void SceneTestMode::DescribeFields(engine::TypeBuilder<SceneTestMode>& t)
{
    t.Base<GameMode>();
    t.Field("m_RewardIncremental", &SceneTestMode::m_RewardIncremental);
}
VARNOCK_REGISTER_ASSET(SceneTestMode, "SceneTestMode");

namespace
{
constexpr engine::Vector2 kScreenCentre{540.0f, 960.0f};

// One run of the application: its preferences file and analytics log in `folder`, the scene built
// from `content`, and an interface with a play and a home button, both at the centre of the screen.
class Session
{
public:
    Session(const fs::path& folder, const engine::AssetDatabase& content)
    {
        m_Prefs = std::make_unique<engine::Preferences>((folder / "preferences.json").string());
        engine::PlayerPrefs::Use(m_Prefs.get());
        m_Analytics = std::make_unique<AnalyticsClient>((folder / "analytics.jsonl").string());
        AnalyticsClient::Use(m_Analytics.get());

        m_Scene = std::make_unique<engine::Scene>("Foundation");
        engine::Scene::SetActive(m_Scene.get());
        m_Scene->SuspendLifecycle();
        faults = content.BuildScene("Foundation", *m_Scene);
        BuildInterface();
        m_Scene->ResumeLifecycle();
        m_Loop = std::make_unique<engine::FrameLoop>(*m_Scene);
        m_Events = std::make_unique<engine::EventSystem>(m_Scene.get());
    }

    ~Session()
    {
        // The scene first (its loader unloads the mode), then the services it used.
        m_Events.reset();
        m_Loop.reset();
        m_Scene.reset();
        engine::Scene::SetActive(nullptr);
        AnalyticsClient::Use(nullptr);
        engine::PlayerPrefs::Use(nullptr);
    }

    void Frame() { m_Loop->Tick(1.0f / 60.0f); }
    void Tap(engine::Vector2 screenPx)
    {
        m_Events->PointerDown(screenPx);
        m_Events->PointerUp(screenPx);
    }
    bool Shown(const char* name) const
    {
        engine::GameObject* object = m_Scene->Find(name);
        return object && object->activeInHierarchy();
    }
    SceneTestMode* Mode() const { return GameMode::GetCurrent<SceneTestMode>(); }
    const AnalyticsClient& Analytics() const { return *m_Analytics; }

    engine::ContentFaults faults;

private:
    void BuildInterface()
    {
        engine::Canvas::SetScreenSize({1080, 1920});
        engine::GameObject* ui = m_Scene->CreateGameObject("Interface");
        ui->AddComponent<engine::Canvas>();
        ui->AddComponent<PhaseListenerInitializer>();
        engine::RectTransform* root = engine::RectTransform::Require(ui);
        MakeButton<UI::PlayButton>("PlayButton", root, GamePhase::MAIN_MENU, true);
        MakeButton<UI::HomeButton>("HomeButton", root, GamePhase::SUCCESS, false);
    }

    template <class Action>
    void MakeButton(const char* name, engine::RectTransform* root, GamePhase shownIn, bool active)
    {
        engine::RectTransform* rect = engine::RectTransform::Create(name, root);
        rect->SetSizeDelta({300.0f, 120.0f});
        engine::GameObject* object = rect->gameObject();
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        object->AddComponent<Action>();
        object->AddComponent<GamePhaseListener>()->m_GamePhase = shownIn;
        object->SetActive(active);
    }

    std::unique_ptr<engine::Preferences> m_Prefs;
    std::unique_ptr<AnalyticsClient> m_Analytics;
    std::unique_ptr<engine::Scene> m_Scene;
    std::unique_ptr<engine::FrameLoop> m_Loop;
    std::unique_ptr<engine::EventSystem> m_Events;
};

class FoundationScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        engine::Random::InitState(2024);
        m_Folder = fs::temp_directory_path() / ("varnock-foundation-scene-" + std::to_string(::getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        engine::DataFolder::SetPath(m_Folder.string());
        const engine::ContentFaults faults = m_Content.LoadFolder("tests/game/scene/fixtures/foundation");
        for (const engine::ContentFault& fault : faults)
            ADD_FAILURE() << fault.ToString();
        engine::Resources::Use(&m_Content);
        m_PhaseId = GameMode::onGamePhaseChanged.Add([this](GamePhase p) { m_Phases.push_back(p); });
    }
    void TearDown() override
    {
        GameMode::onGamePhaseChanged.Remove(m_PhaseId);
        engine::Resources::Use(nullptr);
        engine::DataFolder::SetPath("");
        fs::remove_all(m_Folder);
    }

    fs::path m_Folder;
    engine::AssetDatabase m_Content;
    std::vector<GamePhase> m_Phases;
    engine::ReceiverId m_PhaseId = 0;
};

TEST_F(FoundationScene, PlaysWinsBuysAndKeepsProgressAcrossARestart)
{
    PoolDatas* units = m_Content.Find<PoolDatas>("UnitPool");
    IncrementalData* reward = m_Content.Find<IncrementalData>("Reward");
    ASSERT_TRUE(units && reward);
    {
        Session session(m_Folder, m_Content);
        ASSERT_TRUE(session.faults.empty());
        ASSERT_NE(session.Mode(), nullptr);

        // Start: MAIN_MENU once, the menu and its play button shown, the rest hidden.
        session.Frame();
        EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::MAIN_MENU});
        EXPECT_TRUE(session.Shown("MainMenu"));
        EXPECT_TRUE(session.Shown("PlayButton"));
        EXPECT_FALSE(session.Shown("Hud"));
        EXPECT_FALSE(session.Shown("HomeButton"));
        EXPECT_EQ(Progression::PlayerLevelId(), 0);

        // The play button starts a level: the HUD and its round banner appear, the menu goes.
        session.Tap(kScreenCentre);
        EXPECT_EQ(session.Mode()->GetCurrentPhase(), GamePhase::GAME);
        EXPECT_TRUE(session.Shown("Hud"));
        EXPECT_TRUE(session.Shown("RoundBanner"));
        EXPECT_FALSE(session.Shown("MainMenu"));
        EXPECT_FALSE(session.Shown("PlayButton"));
        session.Tap(kScreenCentre); // no button is shown there now
        EXPECT_EQ(session.Mode()->GetCurrentPhase(), GamePhase::GAME);

        // The pool hands out its three copies and a fourth it makes, and takes them back.
        PoolManager* pools = PoolManager::Instance();
        ASSERT_NE(pools, nullptr);
        std::vector<PoolObject*> copies;
        for (int i = 0; i < 4; ++i)
            copies.push_back(units->Get<PoolObject>(false));
        EXPECT_EQ(pools->UsedCount(units), 4u);
        EXPECT_EQ(pools->Container(units)->childCount(), 4);
        for (PoolObject* copy : copies)
        {
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
            EXPECT_NE(copy->gameObject()->transform()->Find("Body"), nullptr);
        }
        copies[2]->Clear();
        pools->ReturnAllPoolObjects(units);
        EXPECT_EQ(pools->FreeCount(units), 4u);
        EXPECT_EQ(units->Get<PoolObject>(false), copies[2]) << "the copy free the longest comes out first";
        session.Frame();

        // A won level with 30 kills pays 30 (1 per kill) and raises the player level.
        session.Mode()->KillCount = 30;
        session.Mode()->EndGame(true);
        EXPECT_EQ(Progression::PlayerLevelId(), 1);
        EXPECT_EQ(IncrementalCurrency::GetCurrency(), 130);
        EXPECT_TRUE(session.Shown("SuccessScreen"));
        EXPECT_FALSE(session.Shown("Hud"));

        // The home button, now the one shown at the centre, goes back to the menu.
        session.Tap(kScreenCentre);
        EXPECT_EQ(session.Mode()->GetCurrentPhase(), GamePhase::MAIN_MENU);
        EXPECT_TRUE(session.Shown("PlayButton"));
        EXPECT_FALSE(session.Shown("SuccessScreen"));

        // 130 coins buy the first reward step (100).
        ASSERT_TRUE(reward->IsNextStepBuyable());
        reward->Buy();
        EXPECT_EQ(IncrementalCurrency::GetCurrency(), 30);
        EXPECT_EQ(reward->GetCurrentStep(), 1);
        EXPECT_FALSE(reward->IsNextStepBuyable());

        const auto& events = session.Analytics().Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].status, ProgressionStatus::Start);
        EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
        EXPECT_EQ(events[1].progression, std::vector<std::string>{"000"}) << "the level text of the level played";
        EXPECT_EQ(events[1].score, 30);
    }
    EXPECT_EQ(GameMode::Current(), nullptr) << "the scene's end unloaded its mode";

    // A restart: the same preferences file, a new scene.
    m_Phases.clear();
    {
        Session session(m_Folder, m_Content);
        session.Frame();
        EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::MAIN_MENU});
        EXPECT_EQ(Progression::PlayerLevelId(), 1);
        EXPECT_EQ(IncrementalCurrency::GetCurrency(), 30);
        EXPECT_EQ(reward->GetCurrentStep(), 1);

        session.Tap(kScreenCentre);
        session.Mode()->KillCount = 20;
        session.Mode()->EndGame(true);
        EXPECT_EQ(Progression::PlayerLevelId(), 2);
        EXPECT_EQ(IncrementalCurrency::GetCurrency(), 70) << "20 kills at 2 per kill";
        EXPECT_EQ(session.Analytics().Events().back().progression, std::vector<std::string>{"001"});
    }

    // What is on disk: the preferences file and both sessions' analytics lines.
    engine::Preferences stored((m_Folder / "preferences.json").string());
    EXPECT_EQ(stored.GetInt("PlayerLevel"), 2);
    EXPECT_EQ(stored.GetInt("IncrementalCurrency"), 70);
    EXPECT_EQ(stored.GetInt("Reward"), 1);
    std::ifstream log(m_Folder / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["status"], "Complete");
    EXPECT_EQ(lines[3]["progression"], nlohmann::json({"001"}));
}
} // namespace
