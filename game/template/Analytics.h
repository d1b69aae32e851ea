#pragma once
// Analytics: the template's progression events, sent to the game's analytics client.
//
// At start-up it subscribes to LevelManager's game start and game end; it removes both on
// destruction. The level string is the saved level index with at least three digits ("007").
// Game start sends a progression Start with it; a won game sends a progression Complete and the
// design event "game:levelComplete:" followed by it; a lost game sends nothing.
// Level_s_OnLevelStarted and Level_s_OnLevelComplete send the same Start, and Complete plus design,
// events; nothing subscribes them.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <string>

class Analytics : public engine::Component
{
    VARNOCK_FIELDS(Analytics);

public:
    void Start() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

    // The saved level index written "000" style; "000" without a SaveManager.
    static std::string LevelString();

    void Level_s_OnLevelStarted();
    void Level_s_OnLevelComplete();

private:
    void OnGameStart();
    void OnGameEnd(bool victory);

    bool m_Subscribed = false;
};
