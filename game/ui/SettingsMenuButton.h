#pragma once
// SettingsMenuButton: a button bound to one operation of the settings panel (m_Settings; when
// not set, the scene's panel).

#include "game/flow/ButtonListener.h"

#include <cstdint>

class SettingsMenuControl;

enum class ESettingsAction : int32_t
{
    OPEN = 0,
    CLOSE = 1,
    TOGGLE = 2,
    GDPR_CONSENT = 3,
    TOGGLE_VIBRATIONS = 4,
};

class SettingsMenuButton : public StarterKit::UI::ButtonListener
{
    VARNOCK_FIELDS(SettingsMenuButton);

public:
    SettingsMenuButton() = default;
    SettingsMenuButton(const SettingsMenuButton& other)
        : ButtonListener(other), m_Settings(other.m_Settings), m_Action(other.m_Action)
    {
    }

    engine::Ref<SettingsMenuControl> m_Settings;
    ESettingsAction m_Action = ESettingsAction::TOGGLE;

    void OnPressed() override;
};
