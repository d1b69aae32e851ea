/*
 * Decides when a shooter may fire, works out where the new unit appears and hands it to the crowd
 * controller. Fire passes through CanFire and HasCrowd, spawns from the normal pool, then spends
 * ammunition and raises OnFire. Both ways of spawning end in the longer SpawnNewUnit, which
 * applies the scatter and the optional speed boost. Apart from shooting, each Update draws the
 * visual closer to the physics body.
 */
#include "game/crowd/Character.h"

#include "engine/loop/Time.h"
#include "engine/math/Math.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/ObjectPhysic.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"

using namespace engine;

void Character::DescribeFields(TypeBuilder<Character>& t)
{
    t.Field("m_CrowdController", &Character::m_CrowdController);
    t.Field("m_Physic", &Character::m_Physic);
    t.Field("m_Visual", &Character::m_Visual);
    t.Field("m_VisualMovementRigidity", &Character::m_VisualMovementRigidity);
    t.Field("m_StartAmo", &Character::m_StartAmo, {-1000000, 1000000});
    t.Field("m_FireRate", &Character::m_FireRate);
    t.Field("m_SpreadRadius", &Character::m_SpreadRadius);
    t.Field("m_SpawnOffset", &Character::m_SpawnOffset);
    t.Field("m_BoostUnitsOnShoot", &Character::m_BoostUnitsOnShoot);
    t.Field("m_UnitBoostDuration", &Character::m_UnitBoostDuration);
    t.Field("m_UnitBoostSpeedMultiplier", &Character::m_UnitBoostSpeedMultiplier);
}
VARNOCK_REGISTER_COMPONENT(Character, "Character");
VARNOCK_REGISTER_ENUM(ESpawnType, {"SPREAD_RANDOMNESS", ESpawnType::SPREAD_RANDOMNESS}, {"POINT", ESpawnType::POINT},
                      {"POSITION", ESpawnType::POSITION});

CrowdController* Character::GetCrowdController() const { return m_CrowdController.Get(); }
ObjectPhysic* Character::Physic() const { return m_Physic.Get(); }

void Character::Initialize() { SetCurrentAmo(m_StartAmo); }

void Character::SetCurrentAmo(int32_t amo)
{
    // Stored before the event, so a listener that reads CurrentAmo sees the new count.
    m_CurrentAmo = amo;
    m_OnAmoChanged.Invoke(amo);
}

bool Character::CanFire()
{
    if (m_FreezeShot || (m_StartAmo > 0 && m_CurrentAmo == 0))
        return false;
    // With a rate of 0.5 and a last shot at 10.0, the next is allowed from 10.5. The last shot
    // time starts at 0, so the first shot also waits until the clock reaches m_FireRate.
    return m_FireRate <= 0.0f || Time::time() >= m_LastShotTime + m_FireRate;
}

void Character::Fire()
{
    if (!CanFire())
        return;
    // Without a crowd there is nowhere to put the unit: no shot is spent or reported.
    if (!HasCrowd())
        return;
    m_LastShotTime = Time::time();
    SpawnNewUnit(ESpawnType::SPREAD_RANDOMNESS, m_CrowdController->m_UnitPool.Get());
    // Unlimited shooters never count down. The count drops before OnFire, so its listeners see
    // what is left after this shot.
    if (m_StartAmo > 0)
        SetCurrentAmo(m_CurrentAmo - 1);
    OnFire.Invoke();
}

Unit* Character::FireBigUnit()
{
    // CanFire is asked first, so the missing-crowd error is logged only when a shot was otherwise
    // due. A big unit spends no ammunition, does not restart the fire-rate wait and does not raise
    // OnFire.
    if (!CanFire() || !HasCrowd())
        return nullptr;
    return SpawnNewUnit(ESpawnType::SPREAD_RANDOMNESS, m_CrowdController->m_UnitBigPool.Get());
}

bool Character::HasCrowd() const
{
    if (m_CrowdController)
        return true;
    Log::Error("A shooter without a crowd controller cannot spawn units", this);
    return false;
}

Unit* Character::SpawnNewUnit(ESpawnType _Type, PoolDatas* _PoolDatas)
{
    // Shots leave from the physics body when there is one, since the visual lags behind it;
    // otherwise from this object.
    Transform* body = m_Physic ? m_Physic->transform() : transform();
    Vector3 forward = body->forward();
    return SpawnNewUnit(_Type, body->position() + m_SpawnOffset * forward, forward, _PoolDatas);
}

Unit* Character::SpawnNewUnit(ESpawnType _Type, const Vector3& _Position, const Vector3& _Direction,
                              PoolDatas* _PoolDatas)
{
    CrowdController* crowd = m_CrowdController.Get();
    if (!HasCrowd())
        return nullptr;
    Vector3 position = GetSpawnPosition(_Type, _Position, _Direction);
    Unit* unit = crowd->AddUnit(position, _Direction, _PoolDatas, false);
    // AddUnit may give no unit, hence the check. A base speed of 5 with multiplier 3 asks for a
    // boost to 15.
    if (unit && m_BoostUnitsOnShoot)
        unit->Boost(unit->m_BaseSpeed * m_UnitBoostSpeedMultiplier, m_UnitBoostDuration);
    return unit;
}

Vector3 Character::GetSpawnPosition(ESpawnType _Type, const Vector3& _BasePosition, const Vector3& _Direction) const
{
    // The other spawn types, and a radius of 0 or less, use the base position unchanged.
    if (_Type != ESpawnType::SPREAD_RANDOMNESS || m_SpreadRadius <= 0.0f)
        return _BasePosition;
    // A horizontal disc of radius r centred one radius ahead of the base position.
    Vector2 d = Random::insideUnitCircle() * m_SpreadRadius;
    // Base (0, 0, 10), direction (0, 0, 1) and radius 2 centre the disc on z = 12, so units land
    // between z = 10 and z = 14, never behind the base.
    return _BasePosition + _Direction * m_SpreadRadius + Vector3(d.x, 0.0f, d.y);
}

void Character::FollowVisual()
{
    Transform* visual = m_Visual.Get();
    ObjectPhysic* physic = m_Physic.Get();
    if (!visual || !physic)
        return;
    // Clamping keeps the visual from overshooting or backing away. At 0.25 a gap of 4 shrinks to
    // 3, then 2.25; at 1 the visual sits on the body.
    float t = Mathf::Clamp01(m_VisualMovementRigidity);
    Vector3 from = visual->position();
    visual->SetPosition(from + (physic->transform()->position() - from) * t);
}

void Character::Update() { FollowVisual(); }
