/*
 * Turns a button press into one call on the settings panel, chosen by m_Action.
 */
#include "game/ui/SettingsMenuButton.h"

#include "game/ui/SettingsMenuControl.h"

void SettingsMenuButton::DescribeFields(engine::TypeBuilder<SettingsMenuButton>& t)
{
    t.Base<StarterKit::UI::ButtonListener>();
    t.Field("m_Settings", &SettingsMenuButton::m_Settings);
    t.Field("m_Action", &SettingsMenuButton::m_Action);
}
VARNOCK_REGISTER_COMPONENT(SettingsMenuButton, "SettingsMenuButton");
// A new action needs its name here as well as a case in OnPressed; the switch has no default, so a
// value without a case does nothing.
VARNOCK_REGISTER_ENUM(ESettingsAction, {"OPEN", ESettingsAction::OPEN}, {"CLOSE", ESettingsAction::CLOSE},
                      {"TOGGLE", ESettingsAction::TOGGLE}, {"GDPR_CONSENT", ESettingsAction::GDPR_CONSENT},
                      {"TOGGLE_VIBRATIONS", ESettingsAction::TOGGLE_VIBRATIONS});

void SettingsMenuButton::OnPressed()
{
    // A button outside the panel's prefab (the main menu's settings button) finds the scene's panel.
    if (!m_Settings)
        if (engine::Scene* scene = GetScene())
            m_Settings = scene->FindObjectOfType<SettingsMenuControl>(true);
    // A panel found by the search stays in m_Settings, so later presses reuse it. With no scene or
    // no panel this is null and the press is ignored.
    SettingsMenuControl* settings = m_Settings.Get();
    if (!settings)
        return;
    switch (m_Action)
    {
    case ESettingsAction::OPEN: settings->OpenSettings(); break;
    case ESettingsAction::CLOSE: settings->CloseSettings(); break;
    case ESettingsAction::TOGGLE: settings->ToggleSettings(); break;
    case ESettingsAction::GDPR_CONSENT: settings->GDPRConsent(); break;
    case ESettingsAction::TOGGLE_VIBRATIONS: settings->ToggleVibrations(); break;
    }
}
