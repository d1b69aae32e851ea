#pragma once
// UIManager: switches the template's four screens on the level manager's events.
//
// On creation it hides all four at once and subscribes to LevelManager's events; on destruction it
// removes the three subscriptions. Game start: hide the start screen, display the in-game screen.
// Game end: hide the in-game screen, display the win screen on victory, else the lose screen.
// Game reset: display the start screen. All with each screen's default duration. (A reset after an
// end also hides the win and lose screens, which would otherwise stay over the start screen.)

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class UIScreen;

class UIManager : public engine::Component
{
    VARNOCK_FIELDS(UIManager);

public:
    engine::Ref<UIScreen> m_StartScreen;
    engine::Ref<UIScreen> m_InGameScreen;
    engine::Ref<UIScreen> m_WinScreen;
    engine::Ref<UIScreen> m_LoseScreen;

    void Awake() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnGameStart();
    void OnGameEnd(bool victory);
    void OnGameReset();

    bool m_Subscribed = false;
};
