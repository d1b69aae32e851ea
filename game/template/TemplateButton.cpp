/*
 * Maps the action set on a button to one call on the level manager, which is looked up again at
 * each press, so the button holds no pointer to it.
 */
#include "game/template/TemplateButton.h"

#include "game/template/LevelManager.h"

VARNOCK_REGISTER_ENUM(ETemplateAction, {"START_GAME", ETemplateAction::START_GAME}, {"WIN", ETemplateAction::WIN},
                      {"LOSE", ETemplateAction::LOSE}, {"RESET", ETemplateAction::RESET});

void TemplateButton::DescribeFields(engine::TypeBuilder<TemplateButton>& t)
{
    t.Base<StarterKit::UI::ButtonListener>();
    t.Field("m_Action", &TemplateButton::m_Action);
}
VARNOCK_REGISTER_COMPONENT(TemplateButton, "TemplateButton");

void TemplateButton::OnPressed()
{
    // With no level manager the press is dropped, not kept for later.
    LevelManager* levels = LevelManager::Instance();
    if (!levels)
        return;
    switch (m_Action)
    {
    case ETemplateAction::START_GAME:
        levels->StartGame();
        break;
    case ETemplateAction::WIN:
        levels->EndGame(true);
        break;
    case ETemplateAction::LOSE:
        levels->EndGame(false);
        break;
    case ETemplateAction::RESET:
        levels->ResetGame();
        break;
    }
}
