#pragma once
// PlayerVisualLauncher: one launcher skin of the shooter — its animator (charging and shooting
// clips, driven by the shooter animation) and the projectile visuals that show the charged units,
// in display order. Only the launcher of the current skin is active.
//
// Its animator must declare the parameters the shooter animation sets: the trigger "Shoot", the
// float "ChargeSpeed" and the bool "IsCharging"; loading refuses a launcher whose animator lacks one.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/render/Animator.h"

#include <vector>

class ProjectileVisual;

class PlayerVisualLauncher : public engine::Component
{
    VARNOCK_FIELDS(PlayerVisualLauncher);

public:
    engine::Ref<engine::Animator> m_Animator;
    std::vector<engine::Ref<ProjectileVisual>> m_ProjectileVisuals; // empty entries are skipped

    // The animator when the launcher is present, active and enabled; null otherwise.
    engine::Animator* ActiveAnimator() const;
};
