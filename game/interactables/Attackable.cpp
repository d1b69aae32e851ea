/*
 * Keeps the life of an object and lets two such objects wear each other down when they collide.
 * Init fills the life and starts a protected period; CollideWith skips an opponent still in that
 * period.
 */
#include "game/interactables/Attackable.h"

#include "game/interactables/GameClock.h"

#include <algorithm>

void Attackable::Init()
{
    // A negative m_MaxLife means life that never runs down: it is held at 1, and TakeDamage only
    // notifies the listeners.
    CurrentLife = m_MaxLife >= 0 ? m_MaxLife : 1;
    m_InitTime = GameClock::Now() + SPAWN_PROTECTION;
}

void Attackable::Die()
{
    CurrentLife = 0;
    m_InitTime = -1.0f;
}

bool Attackable::IsInit()
{
    return GameClock::Now() > m_InitTime;
}

void Attackable::TakeDamage(int32_t _Damage)
{
    if (CurrentLife <= 0)
        return;
    if (m_MaxLife >= 0)
    {
        CurrentLife -= _Damage;
        if (CurrentLife <= 0)
            Die();
    }
    onTakenDamage.Invoke(_Damage);
}

void Attackable::CollideWith(ICollidable* _Other)
{
    const ECollidableType type = _Other->GetCollisionType();
    if (type != ECollidableType::ATTACKABLE && type != ECollidableType::UNIT)
        return;
    // Only attackables report these two kinds; a foreign class that did would not have a life.
    auto* other = dynamic_cast<Attackable*>(_Other);
    if (!other || !other->IsInit())
        return;
    // Computed before either side is hurt, since TakeDamage changes the lives it is taken from.
    // Lives of 3 and 5 cost each side 3, leaving 0 and 2.
    const int32_t damage = std::min(CurrentLife, other->CurrentLife);
    other->TakeDamage(damage);
    TakeDamage(damage);
}

void Attackable::DescribeFields(engine::TypeBuilder<Attackable>& t)
{
    t.Field("m_MaxLife", &Attackable::m_MaxLife, {-1000000000, 1000000000});
}
VARNOCK_REGISTER_COMPONENT(Attackable, "Attackable");
