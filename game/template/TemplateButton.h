#pragma once
// TemplateButton: a button of the template's screens. Pressed, it asks the level manager for its
// action: start a game, end it won or lost, or go back to the start screen. A press the level
// manager is not ready for (a second press during a screen transition) changes nothing.

#include "game/flow/ButtonListener.h"

enum class ETemplateAction
{
    START_GAME,
    WIN,
    LOSE,
    RESET,
};

class TemplateButton : public StarterKit::UI::ButtonListener
{
    VARNOCK_FIELDS(TemplateButton);

public:
    ETemplateAction m_Action = ETemplateAction::START_GAME;
    void OnPressed() override;
};
