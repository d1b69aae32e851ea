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
}
VARNOCK_REGISTER_ENUM(Effector::EColliderType, {"BOX", Effector::EColliderType::BOX},
                      {"SPHERE", Effector::EColliderType::SPHERE});
VARNOCK_REGISTER_COMPONENT(Effector, "Effector");
