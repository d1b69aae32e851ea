#pragma once
// CrowdController: owns every unit of one side. It spawns units from pools, keeps the live set,
// and in each physics step runs three budgeted passes over it (fight check, velocity refresh,
// target search), so the crowd's work per step stays bounded however many units there are.
// Dead units wait out the death delay (0.2 s; 0 in bonus mode; none and no effect while death
// theatrics are off) before they go back to the pool they came from. The crowd can be cleared at
// once or spread over frames.
//
// The passes tolerate the live set changing under them (fights kill both sides, gates add
// clones): each iteration re-reads its slot, and a cursor advances only past a slot whose unit was
// processed.
//
// Layer set-up the controller expects: the collision mask holds the other side's unit layer and
// the layers of the attackables and effectors this side meets, never its own unit layer (a unit
// would fight itself or its own side); the target mask holds the other side's unit layer.
//
// After warm-up (pools filled, storage and waiting list grown) nothing in the physics step
// allocates.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"
#include "game/crowd/CrowdStorage.h"
#include "game/crowd/DeathWaitingList.h"

#include <cstdint>
#include <functional>

namespace engine
{
class Collider;
}
class PoolDatas;
class Unit;

// What the last physics step of a controller did: the units each pass processed (each at most
// its budget) and the dead units it handed back to their pools.
struct CrowdPassCounts
{
    int32_t m_FightChecks = 0;
    int32_t m_VelocityRefreshes = 0;
    int32_t m_TargetSearches = 0;
    int32_t m_Returned = 0;
};

class CrowdController : public engine::Component
{
public:
    VARNOCK_FIELDS(CrowdController);

    // How many slots ahead of a pass cursor the next units are prefetched (a unit's work is a
    // few hundred nanoseconds; a load from memory about a hundred).
    static constexpr int32_t PREFETCH_AHEAD = 6;
    static constexpr int OVERLAP_RESULTS = 4;
    static constexpr int TARGET_OVERLAP_RESULTS = 1;

    // The scene's crowd whose object is called `name` (inactive ones too), or null. The game's
    // two crowds are told apart by name only: both are CrowdControllers.
    static CrowdController* Named(engine::Scene& scene, const char* name);

    // ---- tunable ----
    // Seconds a dead unit stays in the scene before it goes back to its pool (normal mode).
    float m_TimeBeforeDeath = 0.2f;
    int32_t m_OverlapBudgetPerFrame = 50;
    int32_t m_TargetingBudgetPerFrame = 50;
    int32_t m_VelocityCheckBudgetPerFrame = 200;
    uint32_t m_UnitsCollisionLayerMask = 0;
    uint32_t m_UnitsTargetLayerMask = 0;
    bool m_OnlyTargetIfOverwatch = false;
    engine::Ref<PoolDatas> m_UnitPool;
    engine::Ref<PoolDatas> m_UnitBigPool;
    engine::Ref<PoolDatas> m_DeathFXPool;
    engine::Ref<PoolDatas> m_MultipliedFXPool;

    // ---- callbacks ----
    engine::Event<Unit*> onUnitSpawn;   // after every spawn, clones included
    engine::Event<> onUnitDie;          // after every death this controller handles
    engine::Event<> onUnitMultiplyEvent; // after every clone made by multiplication

    // When true deaths play no effect and dead units leave at the next check.
    bool DisableDeathTheatrics = false;
    // The death delay in force.
    float CurrentTimeBeforeDeath = 0.2f;

    CrowdController();
    CrowdController(const CrowdController& other);

    void Awake() override;
    // The per-physics-step work: the three passes, then the waiting list.
    void FixedUpdate() override;

    int32_t CurrentUnitCount() const { return m_Storage.Count(); }

    // Takes a unit from `_UnitPool`, places and faces it along `_Direction`, initialises it and adds
    // it to the live set. Returns null (with an error) when the pool yields no unit.
    Unit* AddUnit(const engine::Vector3& _Position, const engine::Vector3& _Direction, PoolDatas* _UnitPool,
                  bool _Overwatch);
    // A clone of `_CopyFrom` from the template's own pool, at its position, with its state.
    Unit* AddUnit(Unit* _CopyFrom);

    // Kills every live unit now.
    void ClearUnits();
    // Kills the live units spread over about `_Time` seconds (at 60 frames per second), after
    // `_Delay` seconds, then calls `_OnAllCleared` (may be empty). Replaces a timed clear that is
    // still running; the replaced one never calls its callback.
    void ClearUnits(float _Time, std::function<void()> _OnAllCleared, float _Delay);
    bool IsClearing() const;

    void SetBonusLevelMode() { CurrentTimeBeforeDeath = 0.0f; }
    void SetNormalGameMode() { CurrentTimeBeforeDeath = m_TimeBeforeDeath; }

    // Called by Unit::Die.
    void OnUnitDeath(Unit* _Unit);
    // The waiting list's callback: the unit's pooled instance goes back to the pool it came from.
    void OnUnitDeathEnd(Unit* _Unit);
    // A unit being destroyed leaves the live set and the waiting list without a death.
    void ForgetUnit(Unit* _Unit);

    void OnUnitMultiply(Unit* _Unit);
    void PlayFXOnUnit(Unit* _Unit, PoolDatas* _FXPool);
    void CheckCollision(Unit* _Unit);
    void CheckNewTarget(Unit* _Unit);

    const CrowdStorage& Storage() const { return m_Storage; }
    const DeathWaitingList& WaitingList() const { return m_DeathWaitingList; }
    int32_t OverlapIndex() const { return m_OverlapIndex; }
    int32_t VelocityIndex() const { return m_VelocityIndex; }
    int64_t TargetingIndex() const { return m_TargetingIndex; }
    const CrowdPassCounts& LastStepCounts() const { return m_LastStep; }

private:
    // Room in the waiting list for as many dead units as the storage has slots.
    void ReserveWaitingRoom();
    engine::Routine ClearUnitsRoutine(int32_t _TotalDeaths, int32_t _DeathPerFrame,
                                      std::function<void()> _OnAllCleared, float _Delay);

    CrowdStorage m_Storage;
    DeathWaitingList m_DeathWaitingList;
    int32_t m_OverlapIndex = 0;
    int32_t m_VelocityIndex = 0;
    // Never wrapped by the step (only taken modulo the count when used); 64 bits so it cannot
    // overflow in any session.
    int64_t m_TargetingIndex = 0;
    engine::Collider* m_OverlapResults[OVERLAP_RESULTS] = {};
    engine::Collider* m_TargetOverlapResults[TARGET_OVERLAP_RESULTS] = {};
    engine::RoutineHandle m_ClearRoutine;
    CrowdPassCounts m_LastStep;
};
