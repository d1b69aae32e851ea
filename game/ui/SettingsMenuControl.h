#pragma once
// SettingsMenuControl: the main menu's settings panel: the vibration toggle on the stored haptics
// preference and the privacy-consent button (shown only where the consent regulation applies). It
// starts closed; its buttons open, close and toggle it, and closing the consent settings closes it.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

namespace engine
{
class Animator;
class CanvasGroup;
} // namespace engine

class SettingsMenuControl : public engine::Component
{
    VARNOCK_FIELDS(SettingsMenuControl);

public:
    static constexpr const char* c_OpenAnimParam = "open";

    engine::Ref<engine::CanvasGroup> m_Group;
    engine::Ref<engine::GameObject> m_VibrationToggleObject;
    engine::Ref<engine::GameObject> m_GDPRConsentButton;
    engine::Ref<engine::Animator> m_Anim;

    void Start() override;
    void OnEnable() override;
    bool ReceivesFrameCalls() const override { return false; }

    void OpenSettings() { SetActive(true); }
    void CloseSettings() { SetActive(false); }
    void ToggleSettings() { SetActive(!m_IsVisible); }
    void GDPRConsent();
    void ToggleVibrations();

    bool IsVisible() const { return m_IsVisible; }

private:
    void SetActive(bool active);
    void ShowVibrationMark();

    bool m_IsVisible = false;
};
