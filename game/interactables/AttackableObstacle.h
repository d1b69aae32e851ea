#pragma once
// AttackableObstacle: an obstacle with health. Every unit that reaches it dies, and the obstacle
// loses as much health as the unit had life; when its health is used up it breaks: its particle
// effect plays where it stood, m_OnDeathEvent is raised and its object is deactivated. A health
// of 0 or less makes it indestructible: it absorbs and kills units for ever.
//
// The effect is a copy made when the obstacle wakes (with its level), kept hidden until the break
// and out of sight again once its particles have died, so a break during play creates nothing;
// it is destroyed with the obstacle.
//
// Once broken it applies nothing more, even to units that reach it in the same physics step as
// the breaking one (health would otherwise sink below 0, and a broken obstacle kill units and
// break again). Enabling it again restores its full health.

#include "engine/assets/Assets.h"
#include "engine/event/Event.h"
#include "game/interactables/Obstacle.h"
#include "game/interactables/PreparedEffect.h"

#include <cstdint>

namespace engine
{
class ParticleSystem;
class Text;
} // namespace engine

class AttackableObstacle : public Obstacle
{
public:
    VARNOCK_FIELDS(AttackableObstacle);

    // ---- tunable ----
    // Starting health; 0 or less means indestructible.
    int32_t m_Health = 0;
    // Optional: shows CurrentHealth.
    engine::Ref<engine::Text> m_HealthText;
    // Optional: played where the obstacle breaks (from a copy made in advance).
    engine::Ref<engine::ParticleSystem> m_OnDeathParticlesPrefab;

    // Its own hit event (not Attackable's), with the life of the unit that hit it.
    engine::Event<int32_t> onTakenDamage;
    // Raised after every obstacle's onTakenDamage (the game's sounds listen here).
    static inline engine::Event<int32_t> onAnyTakenDamage;
    // Raised when it breaks.
    engine::Event<> m_OnDeathEvent;

    bool ReceivesFrameCalls() const override { return false; }
    // Makes the break effect ready.
    void Awake() override;
    void OnDestroy() override;
    // Full health again, and the label.
    void OnEnable() override;

    // Loses the unit's life, reports the hit, kills the unit, and breaks when its health is used
    // up. Does nothing once broken.
    void ApplyEffect(Unit* _Unit) override;

    int32_t CurrentHealth() const { return m_CurrentHealth; }
    bool IsBroken() const { return m_Health > 0 && m_CurrentHealth <= 0; }

private:
    void RefreshLabel();
    void Break();

    int32_t m_CurrentHealth = 0;
    // The copy of m_OnDeathParticlesPrefab that plays at the break; inactive until then.
    PreparedEffect m_BreakEffect;
};
