/*
 * Plays phase changes through small authored scenes and checks what the phase listeners and the
 * play and home buttons do with them. Each test builds its objects inside Author, runs a frame,
 * then changes phase through the current mode or a click and reads the result. Visibility is read
 * right after the phase call with no frame between, so listeners have to react within the call
 * itself. Several tests then destroy a listener or the loader and repeat the trigger, since the
 * events and buttons outlive them.
 */
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GamePhaseListener.h"
#include "game/flow/GameSubPhaseListener.h"
#include "game/flow/HomeButton.h"
#include "game/flow/PhaseListenerInitializer.h"
#include "game/flow/PlayButton.h"

using namespace flowtest;
using engine::GameObject;

namespace
{
// Callers pass the phase type that matches L: GamePhase for GamePhaseListener, GameSubPhase for
// the other listener.
template <class L, class P>
GameObject* AddListener(engine::Scene& scene, GameObject* parent, const char* name, P phase, bool active)
{
    GameObject* object = scene.CreateGameObject(name);
    object->transform()->SetParent(parent->transform());
    // The active state is set before the component is added, so a listener authored as hidden has
    // never been on an active object.
    object->SetActive(active);
    // The branch not taken is discarded at compile time, so each listener type needs only its own
    // phase field.
    if constexpr (std::is_same_v<L, GamePhaseListener>)
        object->AddComponent<L>()->m_GamePhase = phase;
    else
        object->AddComponent<L>()->m_GameSubPhase = phase;
    return object;
}

TEST_F(FlowTest, ListenersShowTheirObjectOnlyInTheirPhaseEvenWhenTheyStartHidden)
{
    GameObject *menu = nullptr, *game = nullptr, *round = nullptr, *orphan = nullptr;
    Author([&] {
        AddLoader(&m_Asset);
        GameObject* canvas = scene().CreateGameObject("Canvas");
        canvas->AddComponent<PhaseListenerInitializer>();
        menu = AddListener<GamePhaseListener>(scene(), canvas, "Menu", GamePhase::MAIN_MENU, true);
        game = AddListener<GamePhaseListener>(scene(), canvas, "Hud", GamePhase::GAME, false);
        round = AddListener<GameSubPhaseListener>(scene(), canvas, "Round", GameSubPhase::ROUND_PLAY, false);
        // Hidden and outside any initializer: never hears a thing.
        GameObject* elsewhere = scene().CreateGameObject("Elsewhere");
        orphan = AddListener<GamePhaseListener>(scene(), elsewhere, "Orphan", GamePhase::GAME, false);
    });
    // Checked before the first frame: the hidden listeners under the canvas are already
    // initialized, and the orphan, which differs in its parent, is not.
    EXPECT_TRUE(game->GetComponent<GamePhaseListener>()->IsInitialized());
    EXPECT_TRUE(round->GetComponent<GameSubPhaseListener>()->IsInitialized());
    EXPECT_FALSE(orphan->GetComponent<GamePhaseListener>()->IsInitialized());

    Frame();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(game->activeSelf());

    CurrentMode()->Play();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(game->activeSelf());
    EXPECT_FALSE(orphan->activeSelf());
    CurrentMode()->ChangeSubPhase(GameSubPhase::ROUND_PLAY);
    EXPECT_TRUE(round->activeSelf());

    CurrentMode()->EndGame(true);
    EXPECT_FALSE(game->activeSelf());
    // Round follows the sub-phase and not the phase, so NONE is set explicitly before it is
    // expected to hide.
    CurrentMode()->ChangeSubPhase(GameSubPhase::NONE);
    EXPECT_FALSE(round->activeSelf());
}

TEST_F(FlowTest, AListenerThatWasNeverCreatedIsNotCalledAfterItIsGone)
{
    Author([&] {
        AddLoader(&m_Asset);
        GameObject* canvas = scene().CreateGameObject("Canvas");
        canvas->AddComponent<PhaseListenerInitializer>();
        AddListener<GamePhaseListener>(scene(), canvas, "Hud", GamePhase::GAME, false);
    });
    Frame();
    // Counted while the hidden Hud is still subscribed; losing exactly one handler below shows
    // that its subscription went with it and the others stayed.
    const std::size_t before = GameMode::onGamePhaseChanged.Count();
    engine::Destroy(scene().Find("Canvas"));
    Frame();
    EXPECT_EQ(GameMode::onGamePhaseChanged.Count(), before - 1);
    CurrentMode()->Play(); // would reach a freed listener
}

TEST_F(FlowTest, PlayAndHomeButtonsSwitchPhases)
{
    engine::Button *play = nullptr, *home = nullptr;
    Author([&] {
        AddLoader(&m_Asset);
        GameObject* playObject = scene().CreateGameObject("Play");
        play = playObject->AddComponent<engine::Button>();
        playObject->AddComponent<UI::PlayButton>();
        GameObject* homeObject = scene().CreateGameObject("Home");
        home = homeObject->AddComponent<engine::Button>();
        homeObject->AddComponent<UI::HomeButton>();
    });
    Frame();
    play->onClick.Invoke();
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::GAME);
    EXPECT_TRUE(CurrentMode()->IsPlaying());
    // Home is clicked from GAME, because MAIN_MENU is also the starting phase and a click there
    // would prove nothing.
    home->onClick.Invoke();
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(FlowTest, AButtonWhoseListenerIsGoneReachesNothingFreed)
{
    engine::Button* play = nullptr;
    Author([&] {
        AddLoader(&m_Asset);
        GameObject* playObject = scene().CreateGameObject("Play");
        play = playObject->AddComponent<engine::Button>();
        playObject->AddComponent<UI::PlayButton>();
        // A button listener without a button is harmless.
        scene().CreateGameObject("Bare")->AddComponent<UI::PlayButton>();
    });
    Frame();
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::MAIN_MENU);
    // Only the listener component is destroyed; the Button stays, so its click event can still be
    // raised.
    engine::Destroy(play->GetComponent<UI::PlayButton>());
    Frame();
    play->onClick.Invoke();
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::MAIN_MENU) << "the click reached no listener";
}

TEST_F(FlowTest, WithoutAButtonAPointerDownOnAnEventTriggerPresses)
{
    engine::EventTrigger* trigger = nullptr;
    Author([&] {
        AddLoader(&m_Asset);
        GameObject* touchArea = scene().CreateGameObject("TouchArea");
        trigger = touchArea->AddComponent<engine::EventTrigger>();
        touchArea->AddComponent<UI::PlayButton>();
    });
    Frame();
    trigger->OnPointerDown(engine::PointerEventData{});
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::GAME);
    engine::Destroy(trigger->GetComponent<UI::PlayButton>());
    Frame();
    // The earlier press left the mode in GAME, so it goes home first; otherwise a press that still
    // worked could not be told from an ignored one.
    CurrentMode()->GoHome();
    ASSERT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::MAIN_MENU);
    trigger->OnPointerDown(engine::PointerEventData{}); // the entry outlives its listener harmlessly
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(FlowTest, WithoutACurrentModeTheButtonsDoNothing)
{
    engine::Button* home = nullptr;
    Author([&] {
        AddLoader(&m_Asset);
        GameObject* homeObject = scene().CreateGameObject("Home");
        home = homeObject->AddComponent<engine::Button>();
        homeObject->AddComponent<UI::HomeButton>();
    });
    Frame();
    engine::Destroy(scene().Find("GameModeLoader"));
    Frame();
    ASSERT_EQ(StarterKit::GameMode::Current(), nullptr);
    // Capturing starts after the loader is gone, so only errors logged by the click itself are
    // counted.
    engine::LogCapture log;
    home->onClick.Invoke();
    EXPECT_EQ(StarterKit::GameMode::Current(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
} // namespace
