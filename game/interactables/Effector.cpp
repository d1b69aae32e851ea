#include "game/interactables/Effector.h"

#include "engine/physics/Physics.h"

// Only the unit's last gate index is touched here; the unit's header is the one place that names it.
#include "game/crowd/Unit.h"

void Effector::SetIsActive(bool _Active)
{
    if (_Active == m_IsActive)
        return;
    ChangeActiveState(_Active);
    m_IsActive = _Active;
}

void Effector::ApplyEffect(Unit* _Unit)
{
    _Unit->m_LastGateIndex = m_Index;
}

void Effector::DescribeFields(engine::TypeBuilder<Effector>& t)
{
    t.Field("m_EffectCollider", &Effector::m_EffectCollider);
    t.Field("m_ColliderType", &Effector::m_ColliderType);
    t.Field("m_Index", &Effector::m_Index);
    t.Validate([](const Effector& e, engine::Validation& v) {
        // The effectors controller queries this shape as m_ColliderType says; a box queried as a
        // sphere (or the reverse) is never queried at all.
        const engine::Collider* collider = e.m_EffectCollider.Get();
        if (!collider)
            return;
        const bool box = collider->shape() == engine::ColliderShape::Box;
        if (box != (e.m_ColliderType == Effector::EColliderType::BOX))
            v.Fault("/m_ColliderType", std::string("a ") + (box ? "box" : "sphere") + " shape queried as a " +
                                           (box ? "sphere" : "box"),
                    box ? "\"BOX\"" : "\"SPHERE\"");
    });
}

void Effector::RequireQueryShape(const Effector& _Effector, engine::Validation& _Validation)
{
    if (!_Effector.m_EffectCollider)
        _Validation.Fault("/m_EffectCollider", "an effector without the shape its units are found in",
                          "a reference to a BoxCollider or SphereCollider ({\"component\": id})");
}
VARNOCK_REGISTER_ENUM(Effector::EColliderType, {"BOX", Effector::EColliderType::BOX},
                      {"SPHERE", Effector::EColliderType::SPHERE});
VARNOCK_REGISTER_COMPONENT(Effector, "Effector");
