/*
 * Refuses at load a launcher that the shooter animation could not drive, and at run time hands out
 * its animator only while the launcher can play it.
 */
#include "game/crowd/PlayerVisualLauncher.h"

#include "game/crowd/CharacterAnimation.h"
#include "game/crowd/ProjectileVisual.h"

void PlayerVisualLauncher::DescribeFields(engine::TypeBuilder<PlayerVisualLauncher>& t)
{
    t.Field("m_Animator", &PlayerVisualLauncher::m_Animator);
    t.Field("m_ProjectileVisuals", &PlayerVisualLauncher::m_ProjectileVisuals);
    t.Validate([](const PlayerVisualLauncher& l, engine::Validation& v) {
        const engine::Animator* animator = l.m_Animator.Get();
        // With no animator there are no parameters to look up, so this fault ends the check.
        if (!animator)
        {
            v.Fault("/m_Animator", "a launcher without an animator", "the launcher's Animator component");
            return;
        }
        // Each missing name raises its own fault, so an animator lacking two parameters gets both
        // reported in one load.
        for (const char* name : {CharacterAnimation::c_ShootTriggerName, CharacterAnimation::c_ChargeSpeedFloatName,
                                 CharacterAnimation::c_IsChargingBoolName})
            if (!animator->HasParameter(name))
                v.Fault("/m_Animator", std::string("a launcher animator without the parameter \"") + name + "\"",
                        "an animator declaring the trigger \"Shoot\", the float \"ChargeSpeed\" and the bool "
                        "\"IsCharging\"");
    });
}
VARNOCK_REGISTER_COMPONENT(PlayerVisualLauncher, "PlayerVisualLauncher");

engine::Animator* PlayerVisualLauncher::ActiveAnimator() const
{
    // Null stands for an inactive launcher and for an unset reference alike.
    return IsActiveAndEnabled() ? m_Animator.Get() : nullptr;
}
