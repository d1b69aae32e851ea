#pragma once
// RetryButton: the failure screen's "try again": back to the main menu (which lays out a fresh
// level for the same player level) and straight into play.

#include "game/flow/ButtonListener.h"

class RetryButton : public StarterKit::UI::ButtonListener
{
    VARNOCK_FIELDS(RetryButton);

public:
    void OnPressed() override;
};
