#pragma once
// UnitScaler: shrinks a visual as the attackable beside it loses life, from its created scale at
// full life down to m_MinScale at zero, both times the global unit size.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>

class Attackable;

class UnitScaler : public engine::Component
{
public:
    VARNOCK_FIELDS(UnitScaler);

    // ---- tunable ----
    engine::Ref<engine::Transform> m_ScaleTarget;
    // Uniform scale at zero life.
    float m_MinScale = 0.5f;

    bool ReceivesFrameCalls() const override { return false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The damage is not used: the scale follows CurrentLife / m_MaxLife, clamped to 0..1.
    void OnTakenDamage(int32_t _Damage);

private:
    engine::Vector3 m_InitialScale{1.0f};
    engine::Ref<Attackable> m_Unit;
};
