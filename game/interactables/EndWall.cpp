#include "game/interactables/EndWall.h"

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace
{
// Room for a whole burst in the zone before the first count grows the list.
constexpr std::size_t FOUND_RESERVE = 256;
} // namespace

void EndWall::Awake()
{
    m_MatBlock = engine::MaterialPropertyBlock();
    if (engine::BoxCollider* box = m_TriggerBox.Get())
        m_Size = box->size() * box->transform()->lossyScale();
    m_IsActivated = true;
    m_Found.reserve(FOUND_RESERVE);
    SetProjectileCount(0);
}

void EndWall::FixedUpdate()
{
    if (!m_IsActivated)
        return;
    uint32_t count = 0;
    if (engine::BoxCollider* box = m_TriggerBox.Get())
    {
        engine::Transform* t = box->transform();
        // The box where the collider is: its centre offset taken through the transform. (Added
        // unturned, an offset in front of the wall would count beside or behind it in every arena
        // that is not built facing straight ahead; at heading 0 and scale 1 both are the same.)
        const engine::Vector3 center = t->TransformPoint(box->center());
        const engine::Vector3 halfExtents = glm::abs(m_Size) * 0.5f;
        engine::Physics::OverlapBox(center, halfExtents, m_Found, t->rotation(), m_ProjectileLayer);
        // Each collider once: a body spawned since the last physics step can be reported twice
        // by a query made before the step.
        std::sort(m_Found.begin(), m_Found.end());
        count = static_cast<uint32_t>(std::unique(m_Found.begin(), m_Found.end()) - m_Found.begin());
    }
    SetProjectileCount(count);
    if (count >= m_RequiredProjectile)
        gameObject()->SetActive(false);
}

void EndWall::Enable()
{
    gameObject()->SetActive(true);
}

void EndWall::Disable()
{
    gameObject()->SetActive(false);
}

void EndWall::SetProjectileCount(uint32_t _Count)
{
    // The label and the colour change only with the count: rewriting them every step would
    // allocate the text each time for nothing.
    if (m_Shown && _Count == m_ProjectileCount)
        return;
    m_ProjectileCount = _Count;
    m_Shown = true;
    if (engine::Text* text = m_ProjectileCountDisplay.Get())
        text->SetText(std::to_string(_Count) + " / " + std::to_string(m_RequiredProjectile));
    // Full colour at once when nothing is required (the wall is open); otherwise the share of
    // the required count, in floating point.
    const float share = m_RequiredProjectile == 0
                            ? 1.0f
                            : std::clamp(static_cast<float>(_Count) / static_cast<float>(m_RequiredProjectile), 0.0f,
                                         1.0f);
    const engine::Color& a = m_BaseColor;
    const engine::Color& b = m_EndColor;
    m_MatBlock.SetColor("_Color", {a.r + (b.r - a.r) * share, a.g + (b.g - a.g) * share, a.b + (b.b - a.b) * share,
                                   a.a + (b.a - a.a) * share});
    if (engine::MeshRenderer* renderer = m_Renderer.Get())
        renderer->SetPropertyBlock(m_MatBlock);
}

void EndWall::DescribeFields(engine::TypeBuilder<EndWall>& t)
{
    t.Field("m_TriggerBox", &EndWall::m_TriggerBox);
    t.Field("m_ProjectileLayer", &EndWall::m_ProjectileLayer);
    t.Field("m_Renderer", &EndWall::m_Renderer);
    t.Field("m_ProjectileCountDisplay", &EndWall::m_ProjectileCountDisplay);
    t.Field("m_RequiredProjectile", &EndWall::m_RequiredProjectile, {0, 100000});
    t.Field("m_BaseColor", &EndWall::m_BaseColor);
    t.Field("m_EndColor", &EndWall::m_EndColor);
    t.Validate([](const EndWall& w, engine::Validation& v) {
        if (!w.m_TriggerBox)
            v.Fault("/m_TriggerBox", "an end wall without the zone it counts in",
                    "a reference to a BoxCollider ({\"component\": id})");
        if (w.m_ProjectileLayer == 0)
            v.Fault("/m_ProjectileLayer", "an end wall that counts no layer", "the mask of the projectiles' layer");
    });
}
VARNOCK_REGISTER_COMPONENT(EndWall, "EndWall");
