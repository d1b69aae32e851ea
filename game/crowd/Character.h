#pragma once
// Character: the shared base of shooters — the player's shooter and the opponents' spawners. It owns
// the spawn geometry (offset ahead of the body, scatter, boost on shot), ammunition and fire rate.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"

#include <functional>

class CrowdController;
class ObjectPhysic;
class PoolDatas;
class Unit;

enum class ESpawnType : int32_t
{
    SPREAD_RANDOMNESS = 0, // scatter around a point ahead of the muzzle
    POINT = 1,
    POSITION = 2,
};

class Character : public engine::Component
{
    VARNOCK_FIELDS(Character);

public:
    engine::Ref<CrowdController> m_CrowdController;
    engine::Ref<ObjectPhysic> m_Physic;
    engine::Ref<engine::Transform> m_Visual;
    float m_VisualMovementRigidity = 0.25f;
    int32_t m_StartAmo = 10; // 0 or less: unlimited
    float m_FireRate = 1.0f; // seconds between base shots; 0 or less: no limit
    float m_SpreadRadius = -1.0f;
    float m_SpawnOffset = 0.0f;
    bool m_BoostUnitsOnShoot = false;
    float m_UnitBoostDuration = 0.6f;
    float m_UnitBoostSpeedMultiplier = 3.0f;
    engine::Event<int32_t> m_OnAmoChanged;

    // Raised after a shot has spawned units.
    engine::Event<> OnFire;

    virtual void Initialize();
    virtual bool CanFire();
    virtual void Fire();
    virtual Unit* FireBigUnit();

    Unit* SpawnNewUnit(ESpawnType _Type, PoolDatas* _PoolDatas);
    Unit* SpawnNewUnit(ESpawnType _Type, const engine::Vector3& _Position, const engine::Vector3& _Direction,
                       PoolDatas* _PoolDatas);
    engine::Vector3 GetSpawnPosition(ESpawnType _Type, const engine::Vector3& _BasePosition,
                                     const engine::Vector3& _Direction) const;

    int32_t CurrentAmo() const { return m_CurrentAmo; }
    void SetCurrentAmo(int32_t amo);
    bool FreezeShot() const { return m_FreezeShot; }
    void SetFreezeShot(bool freeze) { m_FreezeShot = freeze; }
    float GetFireRate() const { return m_FireRate; }
    CrowdController* GetCrowdController() const;
    ObjectPhysic* Physic() const;

    void Update() override;

protected:
    // The visual trails the body by a share of the remaining distance each frame.
    void FollowVisual();
    // False, with an error, while no crowd controller is wired (no unit could be placed).
    bool HasCrowd() const;

    float m_LastShotTime = 0.0f;
    int32_t m_CurrentAmo = 10;
    bool m_FreezeShot = false;
};
