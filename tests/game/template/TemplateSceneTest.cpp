// scenes/Template.json opened headless as `varnock play --scene Template` opens it: a finger
// presses PLAY, WIN and NEXT, the level advances and is saved, and a restart reads it back.
#include "game/GameTestSupport.h"

#include "apps/common/HostScene.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullBackend.h"
#include "game/template/LevelManager.h"
#include "game/template/SaveManager.h"
#include "game/template/TemplateLevelText.h"
#include "game/template/UIManager.h"
#include "game/template/UIScreen.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
using engine::Vector2;

class TemplateSceneTest : public gametest::SceneTest
{
protected:
    void Open()
    {
        m_Host.reset();
        varnock::HostSceneOptions options;
        options.contentFolder = VARNOCK_SOURCE_DIR "/content";
        options.scene = "Template";
        std::string error;
        m_Host = varnock::HostScene::Build(m_Backend, options, error);
        ASSERT_TRUE(m_Host) << error;
        Run(40); // past the start screen's transition
    }
    void TearDown() override
    {
        m_Host.reset();
        gametest::SceneTest::TearDown();
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::Input::BeginFrame();
            m_Host->Frame(1.0f / 60.0f);
        }
    }
    // A tap at a point of the 540 × 960 screen (pixels from the bottom-left), then time for the
    // screens' transitions.
    void Tap(Vector2 at)
    {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(at);
        m_Host->Frame(1.0f / 60.0f);
        engine::Input::BeginFrame();
        engine::Input::PointerUp(at);
        m_Host->Frame(1.0f / 60.0f);
        Run(40);
    }
    LevelManager* Levels() { return m_Host->GetScene().FindObjectOfType<LevelManager>(); }
    UIManager* Screens() { return m_Host->GetScene().FindObjectOfType<UIManager>(); }
    static float Scale(const engine::Ref<UIScreen>& screen) { return screen.Get()->transform()->localScale().x; }
    std::string Saved() const
    {
        std::ifstream in(m_DataFolder / "template-save.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string LevelText()
    {
        std::vector<TemplateLevelText*> texts;
        m_Host->GetScene().FindObjectsOfType<TemplateLevelText>(texts);
        return texts.empty() ? "" : texts.front()->m_Text.Get()->text();
    }

    // The buttons' centres: the canvas is 1080 × 1920 drawn at half size.
    const Vector2 kPlay{270, 330}, kWin{270, 430}, kLose{270, 310}, kNext{270, 330};
    engine::NullBackend m_Backend;
    std::unique_ptr<varnock::HostScene> m_Host;
};

TEST_F(TemplateSceneTest, LevelsAdvanceThroughTheScreensAndTheSaveSurvivesARestart)
{
    Open();
    ASSERT_TRUE(Levels());
    ASSERT_TRUE(Screens());
    EXPECT_EQ(Saved(), R"({"m_LevelIndex":0})") << "a first start creates the save";
    EXPECT_EQ(Scale(Screens()->m_StartScreen), 1.0f);
    EXPECT_EQ(Scale(Screens()->m_InGameScreen), 0.0f);
    EXPECT_EQ(LevelText(), "LEVEL 1");

    Tap(kPlay);
    EXPECT_EQ(Levels()->GetState(), LevelManager::State::Playing);
    EXPECT_EQ(Scale(Screens()->m_StartScreen), 0.0f);
    EXPECT_EQ(Scale(Screens()->m_InGameScreen), 1.0f);
    ASSERT_GE(m_Analytics.Events().size(), 1u);
    EXPECT_EQ(m_Analytics.Events().back().progression.front(), "000");

    Tap(kWin);
    EXPECT_EQ(Scale(Screens()->m_WinScreen), 1.0f);
    EXPECT_EQ(Saved(), R"({"m_LevelIndex":1})");
    EXPECT_EQ(m_Analytics.Events().back().name, "game:levelComplete:000");

    Tap(kNext);
    EXPECT_EQ(Levels()->GetState(), LevelManager::State::Ready);
    EXPECT_EQ(Scale(Screens()->m_StartScreen), 1.0f);
    EXPECT_EQ(Scale(Screens()->m_WinScreen), 0.0f) << "the win screen does not stay over the start screen";
    EXPECT_EQ(LevelText(), "LEVEL 2");

    // A lost level changes nothing that is saved.
    Tap(kPlay);
    Tap(kLose);
    EXPECT_EQ(Scale(Screens()->m_LoseScreen), 1.0f);
    EXPECT_EQ(Saved(), R"({"m_LevelIndex":1})");

    // A restart reads the save back.
    Open();
    EXPECT_EQ(Levels()->m_LevelIndex, 1);
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_EQ(Scale(Screens()->m_StartScreen), 1.0f);
}
} // namespace
