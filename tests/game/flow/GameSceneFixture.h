#pragma once
// The game as a player meets it: the real game scene built from the shipped content
// (content/scenes/Game.json) by the set-up every host uses, frames of 1/60 s, and a finger fed to
// Input the way the window feeds it. Preferences and analytics live in a fresh temporary folder
// (gametest::SceneTest).

#include "game/GameTestSupport.h"
#include "game/flow/GameScene.h"
#include "game/flow/VarnockGameMode.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Platform.h"
#include "game/interactables/Attackable.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"
#include "game/opponents/Opponent.h"
#include "engine/ui/UI.h"
#include "game/crowd/GameInput.h"

#include <memory>
#include <string>

class GameSceneFixture : public gametest::SceneTest
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        SceneTest::SetUp();
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
        std::string error;
        game = varnock::GameScene::Build(scene(), *m_Loop, options, error);
        ASSERT_NE(game, nullptr) << error;
    }
    void TearDown() override
    {
        game.reset();
        SceneTest::TearDown();
        engine::Input::Reset();
        engine::PlatformInfo::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    }

    VarnockGameMode& Mode()
    {
        VarnockGameMode* mode = game->Mode();
        EXPECT_NE(mode, nullptr);
        return *mode;
    }
    StarterKit::GameSubPhase SubPhase() const { return game->Loader()->GetCurrentSubPhase(); }

    void Frame()
    {
        engine::Input::BeginFrame();
        game->Frame(kFrame);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A finger, in pixels from the bottom-left corner (the event system's origin).
    void Down(engine::Vector2 p)
    {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(p);
        game->Frame(kFrame);
    }
    void Up(engine::Vector2 p)
    {
        engine::Input::BeginFrame();
        engine::Input::PointerUp(p);
        game->Frame(kFrame);
    }
    void Tap(engine::Vector2 p)
    {
        Down(p);
        Up(p);
    }
    // The centre of a named element of the interface, in screen pixels.
    engine::Vector2 CentreOf(const std::string& name)
    {
        engine::Canvas::ForceUpdateCanvases(&scene());
        std::vector<engine::RectTransform*> rects;
        scene().FindObjectsOfType<engine::RectTransform>(rects, true);
        for (engine::RectTransform* rect : rects)
            if (rect->gameObject()->GetName() == name)
            {
                engine::Vector3 corners[4];
                rect->GetWorldCorners(corners);
                return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
            }
        ADD_FAILURE() << "no interface element named " << name;
        return {0, 0};
    }
    bool Shown(const std::string& name)
    {
        std::vector<engine::RectTransform*> rects;
        scene().FindObjectsOfType<engine::RectTransform>(rects, true);
        for (engine::RectTransform* rect : rects)
            if (rect->gameObject()->GetName() == name)
                return rect->gameObject()->activeInHierarchy();
        ADD_FAILURE() << "no interface element named " << name;
        return false;
    }
    // The main menu's play button, pressed as a finger would.
    void PressPlay() { Tap(CentreOf("Play Button")); }
    // A touch in the arena (the middle of the screen, below the top bar).
    void TouchArena() { Tap({270.0f, 420.0f}); }

    LevelGenerator* Generator() const { return game->GetScene().FindObjectOfType<LevelGenerator>(true); }
    // Every level is built from these chunk templates, in order (call before the first frame, which
    // builds the first level).
    void BuildLevelsFrom(const std::vector<std::string>& chunks)
    {
        LevelGenerator* generator = Generator();
        ASSERT_NE(generator, nullptr);
        generator->m_UseDebugChunks = true;
        generator->m_DebugChunks.clear();
        for (const std::string& name : chunks)
        {
            engine::GameObject* root = game->Content().FindPrefab(name);
            ASSERT_NE(root, nullptr) << name;
            generator->m_DebugChunks.emplace_back(root->GetComponent<LevelDesignChunk>());
        }
    }
    // Breaks every spawner of the arena being fought, as the allies would.
    void BreakSpawners()
    {
        LevelChunk* chunk = Mode().CurrentChunk();
        ASSERT_NE(chunk, nullptr);
        LevelDesignChunk* content = chunk->LDChunk.Get();
        ASSERT_NE(content, nullptr);
        ASSERT_FALSE(content->Opponents.empty()) << content->gameObject()->GetName() << " has no spawner";
        for (Opponent* spawner : content->Opponents)
            if (Attackable* health = spawner->AttackableComponent(); health && health->IsAlive())
                health->TakeDamage(1000000);
    }
    // Frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <class Done>
    bool RunUntil(Done&& done, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    bool Arrived() { return !Mode().IsInTransition; }

    varnock::GameSceneOptions options;
    std::unique_ptr<varnock::GameScene> game;
};
