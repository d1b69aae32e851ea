#pragma once
// ProjectileVisual: one small projectile the shooter shows — a unit waiting in the launcher, or a
// gathered ally waiting in a storage spot. Hiding turns its renderer off and leaves the object
// active; activating sets its scale to m_Scale × the units' size modifier, so it matches the units.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"
#include "engine/render/MeshRenderer.h"

class ProjectileVisual : public engine::Component
{
    VARNOCK_FIELDS(ProjectileVisual);

public:
    engine::Ref<engine::MeshRenderer> m_Renderer;
    engine::Vector3 m_Scale{1.0f}; // base local scale

    // Renderer off; the object stays as it is.
    void Hide();
    // Renderer on, and the object activated when it is not active in the scene.
    void Show();
    // Activates or deactivates the object and sets its local scale.
    void SetActive(bool active);
    // Drawn now: active in the scene with its renderer on.
    bool IsShown() const;
};
