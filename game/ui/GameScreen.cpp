/*
 * Picks the header layout when enabled by asking the current game mode once whether this is a
 * bonus level; a change in the mode's answer shows only at the next enable.
 */
#include "game/ui/GameScreen.h"

#include "game/flow/VarnockGameMode.h"

using namespace engine;

void GameScreen::DescribeFields(TypeBuilder<GameScreen>& t)
{
    t.Field("m_BonusLevelTitle", &GameScreen::m_BonusLevelTitle);
    t.Field("m_Score", &GameScreen::m_Score);
    t.Field("m_BonusLevelTimer", &GameScreen::m_BonusLevelTimer);
}
VARNOCK_REGISTER_COMPONENT(GameScreen, "GameScreen");

void GameScreen::OnEnable()
{
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    // With no current mode the normal layout is chosen.
    const bool bonus = mode && mode->IsBonusLevel();
    if (GameObject* title = m_BonusLevelTitle.Get())
        title->SetActive(bonus);
    if (GameObject* timer = m_BonusLevelTimer.Get())
        timer->SetActive(bonus);
    if (GameObject* score = m_Score.Get())
        score->SetActive(!bonus);
}
