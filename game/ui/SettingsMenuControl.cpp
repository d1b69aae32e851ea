/*
 * Opens and closes the settings panel through its CanvasGroup and keeps the open state in
 * m_IsVisible, which ToggleSettings inverts. Consent requests go to Quenby, whose callbacks reach
 * the panel through a Ref. The vibration preference is read from and written to VarnockGameMode,
 * with no copy held here.
 */
#include "game/ui/SettingsMenuControl.h"

#include "engine/render/Animator.h"
#include "engine/ui/UI.h"
#include "game/flow/VarnockGameMode.h"
#include "game/services/Quenby.h"

using namespace engine;

void SettingsMenuControl::DescribeFields(TypeBuilder<SettingsMenuControl>& t)
{
    t.Field("m_Group", &SettingsMenuControl::m_Group);
    t.Field("m_VibrationToggleObject", &SettingsMenuControl::m_VibrationToggleObject);
    t.Field("m_GDPRConsentButton", &SettingsMenuControl::m_GDPRConsentButton);
    t.Field("m_Anim", &SettingsMenuControl::m_Anim);
    t.Validate([](const SettingsMenuControl& settings, Validation& v) {
        if (!settings.m_Group)
            v.Fault("/m_Group", "no group", "the CanvasGroup of the settings panel");
    });
}
VARNOCK_REGISTER_COMPONENT(SettingsMenuControl, "SettingsMenuControl");

// 1.
void SettingsMenuControl::Start()
{
    ShowVibrationMark();
    // This is the panel's own SetActive: it changes the CanvasGroup, not the object's active
    // state.
    SetActive(false);
    // The callback looks the panel up through the Ref instead of capturing this, so a reply after
    // the panel is gone does nothing.
    Ref<SettingsMenuControl> self(this);
    Quenby::RequestGdprApplicability([self](bool isGDPRApplicable) {
        if (SettingsMenuControl* settings = self.Get())
            if (GameObject* consent = settings->m_GDPRConsentButton.Get())
                consent->SetActive(isGDPRApplicable);
    });
}

// 2.
void SettingsMenuControl::OnEnable()
{
    Quenby::ShowGDPRBanner();
}

// 3.
void SettingsMenuControl::SetActive(bool active)
{
    if (CanvasGroup* group = m_Group.Get())
    {
        group->alpha = active ? 1.0f : 0.0f;
        // Alpha alone would leave an invisible panel catching presses meant for what lies behind
        // it.
        group->blocksRaycasts = active;
        group->interactable = active;
    }
    if (Animator* anim = m_Anim.Get())
        anim->SetBool(c_OpenAnimParam, active);
    m_IsVisible = active;
}

// 4.
void SettingsMenuControl::GDPRConsent()
{
    Ref<SettingsMenuControl> self(this);
    Quenby::ShowGDPRSettings([self]() {
        if (SettingsMenuControl* settings = self.Get())
            settings->CloseSettings();
    });
}

// 5.
void SettingsMenuControl::ToggleVibrations()
{
    VarnockGameMode::SetHapticEnabled(!VarnockGameMode::IsHapticEnabled());
    ShowVibrationMark();
}

void SettingsMenuControl::ShowVibrationMark()
{
    // The mark stands for "off": it shows while haptics are disabled.
    if (GameObject* mark = m_VibrationToggleObject.Get())
        mark->SetActive(!VarnockGameMode::IsHapticEnabled());
}
