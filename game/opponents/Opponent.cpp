/*
 * Runs an enemy spawner from waking to breaking. Awake hooks the spawner to its health and
 * prepares the break effect, SendUnit spawns into the crowd handed over by SetCrowdController, and
 * a hit that leaves no life leads through OnTakenDamage to Break. OnDestroy undoes the
 * subscription and releases the effect.
 */
#include "game/opponents/Opponent.h"

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/crowd/CrowdController.h"
#include "game/foundation/PoolDatas.h"
#include "game/interactables/Attackable.h"

using namespace engine;

void Opponent::DescribeFields(TypeBuilder<Opponent>& t)
{
    t.Base<Character>();
    t.Field("m_SpawnPriority", &Opponent::m_SpawnPriority);
    t.Field("m_DestroyParticle", &Opponent::m_DestroyParticle);
    t.Field("m_AttackableComponent", &Opponent::m_AttackableComponent);
    t.Validate([](const Opponent& o, Validation& v) {
        if (!o.m_AttackableComponent)
            v.Fault("/m_AttackableComponent", "a spawner without health", "the spawner's Attackable");
        // A health of no life starts broken: the tower would stand in its arena, never take a hit
        // and never be counted among the spawners to defeat.
        else if (o.m_AttackableComponent->m_MaxLife == 0)
            v.Fault("/m_AttackableComponent", "a spawner whose health has m_MaxLife 0, so it starts broken",
                    "an Attackable with m_MaxLife above 0 (below 0 for one that cannot be broken)");
    });
}
VARNOCK_REGISTER_COMPONENT(Opponent, "Opponent");

Attackable* Opponent::AttackableComponent() const { return m_AttackableComponent.Get(); }

bool Opponent::IsAlive() const
{
    const Attackable* health = m_AttackableComponent.Get();
    return health && health->IsAlive();
}

void Opponent::Awake()
{
    if (Attackable* health = m_AttackableComponent.Get())
    {
        health->Init();
        health->onTakenDamage.Add(this, &Opponent::OnTakenDamage);
    }
    m_BreakEffect.Prepare(m_DestroyParticle.Get());
}

void Opponent::OnDestroy()
{
    if (Attackable* health = m_AttackableComponent.Get())
        health->onTakenDamage.Remove(this, &Opponent::OnTakenDamage);
    m_BreakEffect.Release();
}

void Opponent::SetCrowdController(CrowdController* crowdController) { m_CrowdController = crowdController; }

Unit* Opponent::SendUnit()
{
    // SetCrowdController must have run first; until then there is no pool to draw from and the
    // result is null.
    CrowdController* crowd = m_CrowdController.Get();
    if (!crowd)
        return nullptr;
    return SpawnNewUnit(ESpawnType::SPREAD_RANDOMNESS, crowd->m_UnitPool.Get());
}

void Opponent::OnTakenDamage(int32_t damage)
{
    (void)damage;
    // Break deactivates the object, so a hit arriving afterwards stops here and cannot break the
    // spawner twice.
    if (!gameObject()->activeInHierarchy())
        return;
    if (m_AttackableComponent->CurrentLife <= 0)
        Break();
    // Raised for the breaking hit too, after Break, so its listeners then find the object already
    // deactivated.
    m_OnTakenDamage.Invoke();
}

void Opponent::Break()
{
    const Transform* visual = m_Visual ? m_Visual.Get() : transform();
    m_BreakEffect.PlayAt(visual->position());
    gameObject()->SetActive(false);
    // The brain's SendPass skips a spawner with this flag down, so units still assigned to it stay
    // unsent.
    m_IsActive = false;
    onAnyBreak.Invoke();
}
