#pragma once
// EndWall: a wall that opens when enough projectiles press against it at the same time. Each
// physics step it counts the colliders of m_ProjectileLayer inside the zone in front of it, shows
// "count / required" and blends its colour from m_BaseColor to m_EndColor as the count rises;
// when the count reaches m_RequiredProjectile the wall's object is deactivated. The count is of
// what is inside the zone at that moment, not a running total.
//
// A required count of 0 means the wall is open: it opens on the first physics step.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <cstdint>
#include <vector>

namespace engine
{
class BoxCollider;
class Collider;
class MeshRenderer;
class Text;
} // namespace engine

class EndWall : public engine::Component
{
public:
    VARNOCK_FIELDS(EndWall);

    // ---- tunable ----
    // The zone in front of the wall.
    engine::Ref<engine::BoxCollider> m_TriggerBox;
    // Layers counted.
    uint32_t m_ProjectileLayer = 0;
    engine::Ref<engine::MeshRenderer> m_Renderer;
    // Shows "count / required".
    engine::Ref<engine::Text> m_ProjectileCountDisplay;
    uint32_t m_RequiredProjectile = 10;
    engine::Color m_BaseColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_EndColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Awake() override;
    void FixedUpdate() override;

    // Show or hide the wall; shown again, it counts afresh on the next physics step.
    void Enable();
    void Disable();

    uint32_t ProjectileCount() const { return m_ProjectileCount; }
    void SetProjectileCount(uint32_t _Count);
    const engine::Vector3& Size() const { return m_Size; }

private:
    engine::Vector3 m_Size{0.0f};
    bool m_IsActivated = false;
    engine::MaterialPropertyBlock m_MatBlock;
    uint32_t m_ProjectileCount = 0;
    bool m_Shown = false; // whether the label and colour show m_ProjectileCount yet
    std::vector<engine::Collider*> m_Found; // reused by every count
};
