/*
 * Takes each arriving unit's life off the obstacle's health, reports the hit, and goes on to Break
 * on the hit that uses the health up. OnEnable refills the health, while the break effect is
 * prepared in Awake and released only in OnDestroy, so it carries over when the object is switched
 * off and on.
 */
#include "game/interactables/AttackableObstacle.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/crowd/Unit.h"

#include <string>

void AttackableObstacle::Awake() { m_BreakEffect.Prepare(m_OnDeathParticlesPrefab.Get()); }

void AttackableObstacle::OnDestroy() { m_BreakEffect.Release(); }

void AttackableObstacle::OnEnable()
{
    m_CurrentHealth = m_Health;
    RefreshLabel();
}

void AttackableObstacle::ApplyEffect(Unit* _Unit)
{
    if (IsBroken())
        return;
    // Read before the base call below kills the unit. With health 10 and a life of 4, listeners
    // already see 6 left.
    const int32_t damage = _Unit->CurrentLife;
    m_CurrentHealth -= damage;
    onTakenDamage.Invoke(damage);
    onAnyTakenDamage.Invoke(damage);
    RefreshLabel();
    // The unit dies.
    Obstacle::ApplyEffect(_Unit);
    if (IsBroken())
        Break();
}

void AttackableObstacle::RefreshLabel()
{
    if (engine::Text* text = m_HealthText.Get())
        text->SetText(std::to_string(m_CurrentHealth));
}

void AttackableObstacle::Break()
{
    m_BreakEffect.PlayAt(transform()->position());
    m_OnDeathEvent.Invoke();
    // Comes last, so m_OnDeathEvent is raised while the object is still active; deactivating it
    // also ends the effectors controller's pass over the remaining units.
    gameObject()->SetActive(false);
}

void AttackableObstacle::DescribeFields(engine::TypeBuilder<AttackableObstacle>& t)
{
    t.Base<Obstacle>();
    t.Field("m_Health", &AttackableObstacle::m_Health, {0, 1000000000});
    t.Field("m_HealthText", &AttackableObstacle::m_HealthText);
    t.Field("m_OnDeathParticlesPrefab", &AttackableObstacle::m_OnDeathParticlesPrefab);
}
VARNOCK_REGISTER_COMPONENT(AttackableObstacle, "AttackableObstacle");
