#pragma once
// Opponent: an enemy spawner placed in a chunk's authored content. It is a Character whose shots
// come only from the brain (SendUnit); its own per-frame step does nothing, so its visual stays
// where it was authored. Its health is an Attackable: when a hit leaves it without life it breaks
// — a copy of m_DestroyParticle plays where its visual stands, its object is deactivated and it
// stops sending.
//
// The copy is made when the spawner wakes (with its level), kept inactive at the scene's root
// until the break and put back out of sight when its particles have died, so a break in the middle
// of a fight creates nothing; it is destroyed with the spawner.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"
#include "game/crowd/Character.h"
#include "game/interactables/PreparedEffect.h"
#include "game/opponents/ESpawnPriority.h"

#include <cstdint>

namespace engine
{
class ParticleSystem;
}
class Attackable;
class CrowdController;
class Unit;

class Opponent : public Character
{
    VARNOCK_FIELDS(Opponent);

public:
    // ---- tunable ----
    ESpawnPriority m_SpawnPriority = ESpawnPriority::LOW;
    // Played where the spawner breaks (from a copy made in advance).
    engine::Ref<engine::ParticleSystem> m_DestroyParticle;
    // The spawner's health.
    engine::Ref<Attackable> m_AttackableComponent;
    // Raised after every hit taken while the spawner stands (authored reactions).
    engine::Event<> m_OnTakenDamage;
    // Raised when any opponent breaks (the game's sounds listen here).
    static inline engine::Event<> onAnyBreak;

    // Never called per frame: an opponent does not trail its visual or fire on its own.
    bool ReceivesFrameCalls() const override { return false; }
    // Arms the health, listens to its hits and makes the break effect ready.
    void Awake() override;
    void OnDestroy() override;

    void SetCrowdController(CrowdController* crowdController);
    void Activate() { m_IsActive = true; }
    void Disable() { m_IsActive = false; }

    // One unit of the wave the brain assigned: spawned from the crowd's unit pool, scattered ahead
    // of the spawner, added to the enemy crowd.
    Unit* SendUnit();

    Attackable* AttackableComponent() const;
    ESpawnPriority SpawnPriority() const { return m_SpawnPriority; }
    bool IsActive() const { return m_IsActive; }
    // Standing: it has health left (an invulnerable one always stands).
    bool IsAlive() const;

private:
    void OnTakenDamage(int32_t damage);
    // The break: the particle copy, the object deactivated, no more sending.
    void Break();

    bool m_IsActive = false;
    // The copy of m_DestroyParticle that plays at the break; inactive until then.
    PreparedEffect m_BreakEffect;
};
