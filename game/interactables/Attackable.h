#pragma once
// Attackable: anything that can be fought. It has life points, a short spawn protection (0.1 s
// after Init, during which others' exchanges with it are refused) and the mutual exchange of life
// on contact: both sides lose the smaller of the two lives, so equal lives destroy both and
// otherwise the weaker is destroyed and the stronger keeps the difference.
//
// Units derive from it, enemy spawners use it as their health and destructible obstacles build on
// it. A negative m_MaxLife makes it invulnerable: it keeps life 1 and still reports every hit.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"
#include "game/interactables/ICollidable.h"

#include <cstdint>

class Attackable : public engine::Component, public ICollidable
{
public:
    VARNOCK_FIELDS(Attackable);

    // Seconds after Init during which the attackable is not yet armed.
    static constexpr float SPAWN_PROTECTION = 0.1f;

    // ---- tunable ----
    int32_t m_MaxLife = 1;

    // Raised after each hit taken while alive, with the damage of the hit.
    engine::Event<int32_t> onTakenDamage;

    // Current life; alive while above 0.
    int32_t CurrentLife = 0;

    bool ReceivesFrameCalls() const override { return false; }

    // Full life (1 when invulnerable) and the spawn protection.
    virtual void Init();
    // Life 0; clears the spawn protection, so a dead attackable reports IsInit() true.
    virtual void Die();
    // True once game time is past the end of the spawn protection (also before the first Init).
    virtual bool IsInit();
    // The exchange of life with another ATTACKABLE or UNIT that is armed; any other kind is ignored.
    void CollideWith(ICollidable* _Other) override;
    ECollidableType GetCollisionType() override { return ECollidableType::ATTACKABLE; }

    // Ignored once life is 0 or less. Otherwise lowers life (unless invulnerable), dies when it
    // reaches 0 or less, then raises onTakenDamage(_Damage).
    void TakeDamage(int32_t _Damage);

    // The own transform (the object's, so a copy made by Instantiate reads its own).
    engine::Transform* Transform() const { return transform(); }
    bool IsAlive() const { return CurrentLife > 0; }
    // Game time at which the spawn protection ends; -1 when none is running.
    float InitTime() const { return m_InitTime; }

protected:
    float m_InitTime = -1.0f;
};
