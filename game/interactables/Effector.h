#pragma once
// Effector: the base of every zone that does something to the units passing through it (gates,
// obstacles). The effectors controller queries m_EffectCollider with the shape m_ColliderType
// names; the effect is applied from the unit's side (Unit::CollideWith calls ApplyEffect), so
// the effector's own CollideWith does nothing.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "game/interactables/ICollidable.h"

#include <cstdint>

namespace engine
{
class Collider;
}
class Unit;

class Effector : public engine::Component, public ICollidable
{
public:
    VARNOCK_FIELDS(Effector);

    enum class EColliderType : int32_t
    {
        BOX = 0,
        SPHERE = 1,
    };

    // ---- tunable ----
    engine::Ref<engine::Collider> m_EffectCollider;
    EColliderType m_ColliderType = EColliderType::BOX;
    // Rank in the chunk (nearest first, from 0), assigned by the chunk.
    int32_t m_Index = 0;

    bool ReceivesFrameCalls() const override { return false; }

    bool IsActive() const { return m_IsActive; }
    // When the value changes: ChangeActiveState(new value) first, then it is stored.
    void SetIsActive(bool _Active);

    // Hook for subclasses; the base does nothing.
    virtual void ChangeActiveState(bool _Active) { (void)_Active; }
    // The base marks the unit as affected by this effector (its last gate index := m_Index), so a
    // unit is affected once per effector and never by one of a lower or equal index. Subclasses
    // call the base first and then add their effect.
    virtual void ApplyEffect(Unit* _Unit);

    ECollidableType GetCollisionType() override { return ECollidableType::EFFECTOR; }

    // For the load checks of effectors that must be queried to work (a bare Effector, a marker,
    // may go without a shape): refuses a missing m_EffectCollider.
    static void RequireQueryShape(const Effector& _Effector, engine::Validation& _Validation);
    void CollideWith(ICollidable* _Other) override { (void)_Other; }

private:
    bool m_IsActive = true;
};
