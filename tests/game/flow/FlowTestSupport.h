#pragma once
// A small game mode that writes down what happens to it, and a scene fixture with one loader.

#include "game/GameTestSupport.h"
#include "game/flow/GameMode.h"
#include "game/flow/OOTBGameModeLoader.h"

#include <functional>
#include <string>
#include <vector>

namespace flowtest
{
using namespace StarterKit;

// The journal every test reads: hooks, listeners and tracker calls in the order they happened.
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// Registered with content in GameModeTest.cpp, so that loaders can copy it.
class RecordingMode : public GameMode
{
    VARNOCK_FIELDS(RecordingMode) { (void)t; }

public:
    RecordingMode() = default;
    RecordingMode(const RecordingMode& other) = default;

    using GameMode::ChangePhase;
    using GameMode::ChangeSubPhase;

    void OnEnterMainMenu() override { Hook(GamePhase::MAIN_MENU); }
    void OnEnterInGame() override { Hook(GamePhase::GAME); }
    void OnEnterSuccess() override { Hook(GamePhase::SUCCESS); }
    void OnEnterFailure() override { Hook(GamePhase::FAILURE); }

    std::optional<std::string> GetProgressionEventLevel() override
    {
        Journal().push_back("level");
        return level;
    }
    int32_t GetProgressionEventScore() override
    {
        Journal().push_back("score");
        return score;
    }

    // Authored test knobs (copied into the loader's private copy).
    std::optional<std::string> level;
    int32_t score = 0;
    // Runs inside a hook, after it was written down.
    std::function<void(RecordingMode&, GamePhase)> onHook;

private:
    void Hook(GamePhase phase)
    {
        Journal().push_back(std::string("hook:") + ToString(phase) + " current:" + ToString(GetCurrentPhase()));
        if (onHook)
            onHook(*this, phase);
    }
};

class OtherMode : public GameMode
{
    VARNOCK_FIELDS(OtherMode) { (void)t; }
};

class FlowTest : public gametest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Journal().clear();
        m_PhaseId = GameMode::onGamePhaseChanged.Add(
            [](GamePhase p) { Journal().push_back(std::string("listener:") + ToString(p)); });
        m_SubPhaseId = GameMode::onGameSubPhaseChanged.Add(
            [](GameSubPhase s) { Journal().push_back(std::string("sub:") + ToString(s)); });
        m_Asset.SetName("RecordingMode");
    }
    void TearDown() override
    {
        GameMode::onGamePhaseChanged.Remove(m_PhaseId);
        GameMode::onGameSubPhaseChanged.Remove(m_SubPhaseId);
        SceneTest::TearDown();
    }

    // A loader object for `asset`, woken at once; the initial phase goes out at the next frame.
    OOTBGameModeLoader* AddLoader(GameMode* asset, bool instantiate = true)
    {
        OOTBGameModeLoader* loader = nullptr;
        Author([&] {
            loader = scene().CreateGameObject("GameModeLoader")->AddComponent<OOTBGameModeLoader>();
            loader->m_DefaultGameMode = asset;
            loader->m_Instantiate = instantiate;
        });
        return loader;
    }

    RecordingMode* CurrentMode() { return GameMode::GetCurrent<RecordingMode>(); }

    RecordingMode m_Asset;
    engine::ReceiverId m_PhaseId = 0;
    engine::ReceiverId m_SubPhaseId = 0;
};
} // namespace flowtest
