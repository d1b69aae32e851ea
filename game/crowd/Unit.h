#pragma once
// Unit: one member of a crowd, a small physics-driven fighter. It has no per-frame logic of its
// own: its CrowdController calls the fight check, RefreshVelocity and the target search in
// budgeted batches during the physics step, and receives it on death.
//
// Lifecycle: pooled and inactive → spawned (placed, given direction and overwatch, Init, owned by
// a controller) → arming for 0.1 s (not fought, exchanges with it refused) → alive → dead
// (kinematic, life 0, out of the live set, collider still in the scene for the death delay) →
// returned to its pool.
//
// Speed changes only when the velocity is refreshed: a boost decays along m_BoostDepleteCurve as
// sampled by the velocity pass, and a continuous-detection period ends at the first refresh after
// it, not exactly on time.

#include "engine/assets/Assets.h"
#include "engine/math/AnimationCurve.h"
#include "game/crowd/UnitType.h"
#include "game/interactables/Attackable.h"

#include <cstdint>

namespace engine
{
class Rigidbody;
class Collider;
} // namespace engine
class CrowdController;
class PoolObject;

class Unit : public Attackable
{
public:
    VARNOCK_FIELDS(Unit);

    // Global size multiplier applied to a unit's scale by Init (and by UnitScaler). Changing it
    // does not resize live units.
    static inline float s_SizeModifier = 1.0f;

    // ---- tunable (set on the unit template) ----
    // Attack radius per unit of scale.
    float m_AttackRadiusMultiplier = 0.5f;
    // Radius of the target search, world units (not scaled by size).
    float m_DetectionRadius = 12.0f;
    // Cruising speed, world units per second.
    float m_BaseSpeed = 4.0f;
    // Normalised boost time (0 at start, 1 at end) → share of the boost surplus still applied.
    // Not clamped: above 1 the speed exceeds the boost speed, below 0 it drops under the base.
    engine::AnimationCurve m_BoostDepleteCurve;
    UnitType m_UnitType = UnitType::NEUTRAL;
    engine::Ref<PoolObject> m_PoolObject;
    engine::Ref<engine::Rigidbody> m_RB;
    engine::Ref<engine::Collider> m_Collider;

    // ---- run-time state ----
    // Index of the last effector applied; -1 after Init.
    int32_t m_LastGateIndex = -1;
    engine::Ref<CrowdController> m_CrowdController;
    engine::Vector3 m_Direction{0.0f, 0.0f, 1.0f};
    engine::Vector3 m_DefaultDirection{0.0f, 0.0f, 1.0f};

    float Speed = 0.0f;
    engine::Ref<engine::Transform> Target;
    // When true the unit stands still while it has no target.
    bool Overwatch = false;
    float BoostSpeed = 0.0f;
    float BoostDuration = 0.0f;
    float BoostStartTime = 0.0f;
    bool IsBoosting = false;

    bool m_IsContinuousCollision = true;
    // How long continuous detection stays on; not above 0 means no timer.
    float m_ContinuousDuration = -1.0f;
    float m_ContinousSetTime = -1.0f;
    float m_InitialScale = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    // Full life, arming, gate index -1, base speed, dynamic body, no target, default direction :=
    // current direction, uniform scale m_InitialScale × s_SizeModifier. Boosts are not reset.
    void Init() override;
    // Life 0, discrete detection, kinematic body; then the owning controller takes the death.
    void Die() override;
    // The exchange of life with armed attackables and units; effectors of a higher index than the
    // last one applied apply their effect.
    void CollideWith(ICollidable* _Other) override;
    ECollidableType GetCollisionType() override { return ECollidableType::UNIT; }

    // Target := _Target (may be null), then RefreshVelocity at once.
    void SetTarget(engine::Transform* _Target);
    // Direction, facing, speed and body velocity from the target, the boost and overwatch.
    void RefreshVelocity();
    void Boost(float _Speed, float _Duration);
    // Continuous detection for _Time seconds; ignored on a kinematic (dead) body.
    void SetToContinuous(float _Time);
    // Copies the fighting and motion state of `_Template` (gate clones): attack radius multiplier,
    // base speed (and Speed), direction, max and current life, last gate index and the boost.
    void CopyData(const Unit& _Template);

    // x of the current local scale × m_AttackRadiusMultiplier.
    float CurrentAttackRadius() const;

private:
    friend class CrowdStorage;
    // The unit's slot in its controller's storage, so removal needs no scan; -1 when not stored.
    int32_t m_StorageSlot = -1;

    void CheckContinuousTimer();
    void RefreshSpeed();
};
