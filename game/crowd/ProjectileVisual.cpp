/*
 * Shows and hides one projectile through two switches, the renderer and the object's active state,
 * and it counts as shown only when both are on.
 */
#include "game/crowd/ProjectileVisual.h"

#include "game/crowd/Unit.h"

void ProjectileVisual::DescribeFields(engine::TypeBuilder<ProjectileVisual>& t)
{
    t.Field("m_Renderer", &ProjectileVisual::m_Renderer);
    t.Field("m_Scale", &ProjectileVisual::m_Scale);
    t.Validate([](const ProjectileVisual& p, engine::Validation& v) {
        if (!p.m_Renderer)
            v.Fault("/m_Renderer", "a projectile visual without a renderer to show", "a MeshRenderer component");
    });
}
VARNOCK_REGISTER_COMPONENT(ProjectileVisual, "ProjectileVisual");

void ProjectileVisual::Hide()
{
    if (engine::MeshRenderer* renderer = m_Renderer.Get())
        renderer->SetEnabled(false);
}

void ProjectileVisual::Show()
{
    if (engine::MeshRenderer* renderer = m_Renderer.Get())
        renderer->SetEnabled(true);
    // An object that is already active skips SetActive and so keeps the scale of its last
    // activation.
    if (!gameObject()->activeInHierarchy())
        SetActive(true);
}

void ProjectileVisual::SetActive(bool active)
{
    gameObject()->SetActive(active);
    // Set on deactivation too. An m_Scale of 0.5 with a size modifier of 2 gives a local scale of
    // 1.
    transform()->SetLocalScale(m_Scale * Unit::s_SizeModifier);
}

bool ProjectileVisual::IsShown() const
{
    const engine::MeshRenderer* renderer = m_Renderer.Get();
    return gameObject()->activeInHierarchy() && renderer && renderer->IsEnabled();
}
