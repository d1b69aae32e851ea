#include "game/interactables/EffectorsController.h"

#include "engine/physics/Physics.h"
#include "game/crowd/Unit.h"
#include "game/interactables/Effector.h"

#include <cmath>

void EffectorsController::Init(std::span<const engine::Ref<Effector>> _Effectors)
{
    m_Effectors.assign(_Effectors.begin(), _Effectors.end());
    m_Active = true;
}

void EffectorsController::Stop()
{
    m_Effectors.clear();
    m_Active = false;
}

void EffectorsController::FixedUpdate()
{
    if (!m_Active)
        return;
    // By index: an effect may call Stop (and so empty the list) in the middle of the pass.
    for (std::size_t i = 0; i < m_Effectors.size(); ++i)
    {
        // The component enabled on an active object; the effector's own IsActive switch is its
        // business (a switched-off gate still marks the units that pass).
        Effector* effector = m_Effectors[i].Get();
        if (effector && effector->IsActiveAndEnabled())
            QueryEffector(effector);
    }
}

void EffectorsController::QueryEffector(Effector* _Effector)
{
    m_CollisionCount = 0;
    engine::Collider* collider = _Effector->m_EffectCollider.Get();
    if (!collider)
        return;
    const std::span<engine::Collider*> buffer(m_OverlapBuffer);
    engine::Transform* t = collider->transform();
    switch (_Effector->m_ColliderType)
    {
    case Effector::EColliderType::SPHERE:
        if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider))
            // At the transform's position with the radius as authored: neither the sphere's centre
            // offset nor the transform's scale is applied.
            m_CollisionCount = engine::Physics::OverlapSphereNonAlloc(t->position(), sphere->radius(), buffer,
                                                                      m_CollisionLayerMask);
        break;
    case Effector::EColliderType::BOX:
        if (auto* box = dynamic_cast<engine::BoxCollider*>(collider))
        {
            m_WorldCenter = t->TransformPoint(box->center());
            // Half the size scaled axis by axis, then turned once, by the query's orientation.
            // Taking the half size through the transform as a vector as well would turn it twice:
            // a 4 × 0.2 gate at 30° would be queried as 3.56 × 1.83.
            const engine::Vector3 scale = t->lossyScale();
            m_WorldHalfExtents = engine::Vector3(std::fabs(box->size().x * scale.x), std::fabs(box->size().y * scale.y),
                                                 std::fabs(box->size().z * scale.z)) *
                                 0.5f;
            m_CollisionCount = engine::Physics::OverlapBoxNonAlloc(m_WorldCenter, m_WorldHalfExtents, buffer,
                                                                   t->rotation(), m_CollisionLayerMask);
        }
        break;
    }

    for (int32_t i = 0; i < m_CollisionCount; ++i)
    {
        // An effector that put itself out of play during this query (a breakable obstacle broken
        // by an earlier unit of the same step) applies nothing more to the units after it.
        if (!_Effector->IsActiveAndEnabled())
            break;
        engine::Collider* hit = m_OverlapBuffer[i];
        if (!hit)
            continue;
        engine::Rigidbody* body = hit->attachedRigidbody();
        if (!body)
            continue;
        Unit* unit = body->GetComponent<Unit>();
        if (unit && unit->CurrentLife > 0 && unit->IsInit())
            unit->CollideWith(_Effector);
    }
}

void EffectorsController::DescribeFields(engine::TypeBuilder<EffectorsController>& t)
{
    t.Field("m_CollisionLayerMask", &EffectorsController::m_CollisionLayerMask);
    t.Validate([](const EffectorsController& c, engine::Validation& v) {
        if (c.m_CollisionLayerMask == 0)
            v.Fault("/m_CollisionLayerMask", "an effectors controller that looks for units on no layer",
                    "the mask of the allies' unit layer (256 for \"Ally\", layer 8)");
    });
}
VARNOCK_REGISTER_COMPONENT(EffectorsController, "EffectorsController");
