#pragma once
// GameScreen: the in-game header, switched between the normal layout (the score) and the bonus
// level's (its title and countdown) each time the screen is shown.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class GameScreen : public engine::Component
{
    VARNOCK_FIELDS(GameScreen);

public:
    engine::Ref<engine::GameObject> m_BonusLevelTitle;
    engine::Ref<engine::GameObject> m_Score;
    engine::Ref<engine::GameObject> m_BonusLevelTimer;

    void OnEnable() override;
    bool ReceivesFrameCalls() const override { return false; }
};
