/*
 * Ties the size of a visual to the life of the attackable on the same game object. Awake captures
 * the visual's starting scale, OnEnable shows it at full size and subscribes to the damage event,
 * and OnTakenDamage then recomputes the scale from the life that is left. OnDisable removes the
 * subscription again, so the two stay paired.
 */
#include "game/crowd/UnitScaler.h"

#include "game/crowd/Unit.h"

#include <algorithm>

void UnitScaler::Awake()
{
    m_Unit = GetComponent<Attackable>();
    if (engine::Transform* target = m_ScaleTarget.Get())
        m_InitialScale = target->localScale();
}

void UnitScaler::OnEnable()
{
    if (Attackable* unit = m_Unit.Get())
        unit->onTakenDamage.Add(this, &UnitScaler::OnTakenDamage);
    // Puts a visual shrunk in an earlier use back to full size. The global size is read here and
    // on damage, so a change shows at the next of either.
    if (engine::Transform* target = m_ScaleTarget.Get())
        target->SetLocalScale(m_InitialScale * Unit::s_SizeModifier);
}

void UnitScaler::OnDisable()
{
    if (Attackable* unit = m_Unit.Get())
        unit->onTakenDamage.Remove(this, &UnitScaler::OnTakenDamage);
}

void UnitScaler::OnTakenDamage(int32_t _Damage)
{
    (void)_Damage;
    Attackable* unit = m_Unit.Get();
    engine::Transform* target = m_ScaleTarget.Get();
    if (!unit || !target)
        return;
    // Only a maximum of 0 has no ratio (a division by zero); it keeps full size. A negative maximum
    // divides like any other and clamps to the minimum scale.
    const float ratio = unit->m_MaxLife != 0
                            ? std::clamp(static_cast<float>(unit->CurrentLife) / static_cast<float>(unit->m_MaxLife),
                                         0.0f, 1.0f)
                            : 1.0f;
    // With a start scale of 1, a minimum of 0.5 and a modifier of 1, life 3 of 4 gives 0.5 + 0.5 ×
    // 0.75 = 0.875.
    const engine::Vector3 low = engine::Vectors::one * m_MinScale * Unit::s_SizeModifier;
    const engine::Vector3 high = m_InitialScale * Unit::s_SizeModifier;
    target->SetLocalScale(low + (high - low) * ratio);
}

void UnitScaler::DescribeFields(engine::TypeBuilder<UnitScaler>& t)
{
    t.Field("m_ScaleTarget", &UnitScaler::m_ScaleTarget);
    t.Field("m_MinScale", &UnitScaler::m_MinScale);
}
VARNOCK_REGISTER_COMPONENT(UnitScaler, "UnitScaler");
