#include "game/crowd/CrowdController.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/crowd/PooledVisualFX.h"
#include "game/interactables/GameClock.h"

#include <algorithm>
#include <cmath>

CrowdController::CrowdController() : m_DeathWaitingList([this](Unit* unit) { OnUnitDeathEnd(unit); })
{
    ReserveWaitingRoom();
}

// A copy (Instantiate) takes the tuning, never the live units, and its waiting list reports to
// the copy.
CrowdController::CrowdController(const CrowdController& other)
    : engine::Component(other), m_TimeBeforeDeath(other.m_TimeBeforeDeath),
      m_OverlapBudgetPerFrame(other.m_OverlapBudgetPerFrame),
      m_TargetingBudgetPerFrame(other.m_TargetingBudgetPerFrame),
      m_VelocityCheckBudgetPerFrame(other.m_VelocityCheckBudgetPerFrame),
      m_UnitsCollisionLayerMask(other.m_UnitsCollisionLayerMask),
      m_UnitsTargetLayerMask(other.m_UnitsTargetLayerMask), m_OnlyTargetIfOverwatch(other.m_OnlyTargetIfOverwatch),
      m_UnitPool(other.m_UnitPool), m_UnitBigPool(other.m_UnitBigPool), m_DeathFXPool(other.m_DeathFXPool),
      m_MultipliedFXPool(other.m_MultipliedFXPool), DisableDeathTheatrics(other.DisableDeathTheatrics),
      CurrentTimeBeforeDeath(other.CurrentTimeBeforeDeath),
      m_DeathWaitingList([this](Unit* unit) { OnUnitDeathEnd(unit); })
{
    ReserveWaitingRoom();
}

void CrowdController::ReserveWaitingRoom()
{
    // Every waiting unit was a live one, so room for as many entries as the storage holds lets a
    // new peak of deaths (a whole crowd dying at once included) grow the waiting list inside the
    // physics step without allocating; the memory is taken here, when the storage grows.
    m_DeathWaitingList.Reserve(m_Storage.Capacity());
}

void CrowdController::Awake()
{
    CurrentTimeBeforeDeath = m_TimeBeforeDeath;
}

void CrowdController::FixedUpdate()
{
    // 1. The wrap-around uses the count at the start of the step, whatever dies or spawns meanwhile.
    const int32_t count = m_Storage.Count();
    m_LastStep = {};

    // 2. Fight checks. An unarmed unit under the cursor holds it for the rest of the pass.
    for (int32_t i = 0, n = std::min(count, m_OverlapBudgetPerFrame); i < n; ++i)
    {
        m_Storage.Prefetch((m_OverlapIndex + PREFETCH_AHEAD) % count);
        Unit* unit = m_Storage.GetUnit(m_OverlapIndex % count);
        if (unit && unit->IsInit())
        {
            CheckCollision(unit);
            ++m_OverlapIndex;
            ++m_LastStep.m_FightChecks;
        }
    }

    // 3. Velocity refreshes.
    for (int32_t i = 0, n = std::min(count, m_VelocityCheckBudgetPerFrame); i < n; ++i)
    {
        m_Storage.Prefetch((m_VelocityIndex + PREFETCH_AHEAD) % count);
        Unit* unit = m_Storage.GetUnit(m_VelocityIndex % count);
        if (unit)
        {
            unit->RefreshVelocity();
            ++m_VelocityIndex;
            ++m_LastStep.m_VelocityRefreshes;
        }
    }

    // 4. Target searches, for units without a target (only those in overwatch when asked).
    for (int32_t i = 0, n = std::min(count, m_TargetingBudgetPerFrame); i < n; ++i)
    {
        m_Storage.Prefetch(static_cast<int32_t>((m_TargetingIndex + PREFETCH_AHEAD) % count));
        Unit* unit = m_Storage.GetUnit(static_cast<int32_t>(m_TargetingIndex % count));
        if (unit && !unit->Target && (!m_OnlyTargetIfOverwatch || unit->Overwatch))
        {
            CheckNewTarget(unit);
            ++m_TargetingIndex;
            ++m_LastStep.m_TargetSearches;
        }
    }

    // 5.
    if (count > 0)
    {
        m_OverlapIndex %= count;
        m_VelocityIndex %= count;
    }

    // 6.
    m_DeathWaitingList.CheckTimers();
}

// The collidable behind a collider: the one on its attached rigid body's object, or, for a
// collider without a rigid body (a static obstacle), the one on its own object.
static ICollidable* CollidableOf(engine::Collider* collider)
{
    if (engine::Rigidbody* rb = collider->attachedRigidbody())
        return rb->GetComponent<ICollidable>();
    return collider->GetComponent<ICollidable>();
}

void CrowdController::CheckCollision(Unit* _Unit)
{
    const int found = engine::Physics::OverlapSphereNonAlloc(_Unit->Transform()->position(),
                                                             _Unit->CurrentAttackRadius(),
                                                             std::span<engine::Collider*>(m_OverlapResults),
                                                             m_UnitsCollisionLayerMask);
    for (int i = 0; i < found; ++i)
    {
        // A unit that died in an earlier exchange of this check fights nothing more: a gate would
        // otherwise multiply a dead unit into clones that can never die.
        if (!_Unit->IsAlive())
            break;
        if (ICollidable* other = CollidableOf(m_OverlapResults[i]))
            _Unit->CollideWith(other);
    }
}

void CrowdController::CheckNewTarget(Unit* _Unit)
{
    const int found = engine::Physics::OverlapSphereNonAlloc(_Unit->Transform()->position(),
                                                             _Unit->m_DetectionRadius,
                                                             std::span<engine::Collider*>(m_TargetOverlapResults),
                                                             m_UnitsTargetLayerMask);
    if (found > 0)
        _Unit->SetTarget(m_TargetOverlapResults[0]->transform());
}

Unit* CrowdController::AddUnit(const engine::Vector3& _Position, const engine::Vector3& _Direction,
                               PoolDatas* _UnitPool, bool _Overwatch)
{
    // 1.
    Unit* unit = _UnitPool ? _UnitPool->Get<Unit>(true) : nullptr;
    if (!unit)
    {
        engine::Log::Error("CrowdController.AddUnit: the pool gave no Unit (missing pool or a template without a "
                           "Unit component)",
                           this);
        return nullptr;
    }
    // 2.
    engine::Transform* t = unit->Transform();
    t->SetPosition(_Position);
    if (glm::dot(_Direction, _Direction) > 0.0f)
        t->SetForward(_Direction);
    // 3.
    unit->Overwatch = _Overwatch;
    unit->m_Direction = _Direction;
    // 4.
    unit->Init();
    // 5.
    unit->m_CrowdController = this;
    // 6.
    m_Storage.AddUnit(unit);
    if (m_Storage.Capacity() > m_DeathWaitingList.Room())
        ReserveWaitingRoom();
    // 7.
    onUnitSpawn.Invoke(unit);
    return unit;
}

Unit* CrowdController::AddUnit(Unit* _CopyFrom)
{
    // 1. The template's own pool, so a big unit clones into a big unit.
    PoolObject* pooled = _CopyFrom->m_PoolObject.Get();
    if (!pooled)
        pooled = _CopyFrom->GetComponentInParent<PoolObject>(true);
    PoolDatas* pool = pooled ? pooled->PoolType() : nullptr;
    Unit* clone = AddUnit(_CopyFrom->Transform()->position(), _CopyFrom->m_Direction, pool, false);
    if (!clone)
        return nullptr;
    // 2.
    clone->CopyData(*_CopyFrom);
    // 3.
    OnUnitMultiply(clone);
    return clone;
}

void CrowdController::OnUnitMultiply(Unit* _Unit)
{
    PlayFXOnUnit(_Unit, m_MultipliedFXPool.Get());
    onUnitMultiplyEvent.Invoke();
}

void CrowdController::PlayFXOnUnit(Unit* _Unit, PoolDatas* _FXPool)
{
    if (!_FXPool)
        return;
    PooledVisualFX* fx = _FXPool->Get<PooledVisualFX>(true);
    if (!fx)
        return;
    fx->m_PoolObject->transform()->SetPosition(_Unit->Transform()->position());
    fx->Init(_FXPool);
    fx->Play();
}

void CrowdController::OnUnitDeath(Unit* _Unit)
{
    // 1. A unit that is not live here (already dead, or another side's) is not taken twice: a
    // second waiting entry would hand the same copy back to its pool twice.
    if (!m_Storage.RemoveUnit(_Unit))
        return;
    // 2.
    const float endTime = DisableDeathTheatrics ? -1.0f : GameClock::Now() + CurrentTimeBeforeDeath;
    m_DeathWaitingList.Add(_Unit, endTime);
    // 3.
    if (!DisableDeathTheatrics)
        PlayFXOnUnit(_Unit, m_DeathFXPool.Get());
    // 4.
    onUnitDie.Invoke();
}

void CrowdController::OnUnitDeathEnd(Unit* _Unit)
{
    ++m_LastStep.m_Returned;
    PoolObject* pooled = _Unit->m_PoolObject.Get();
    if (!pooled)
        pooled = _Unit->GetComponentInParent<PoolObject>(true);
    if (pooled && pooled->PoolType())
        pooled->PoolType()->Return(pooled);
}

void CrowdController::ForgetUnit(Unit* _Unit)
{
    m_Storage.RemoveUnit(_Unit);
    m_DeathWaitingList.Remove(_Unit);
}

void CrowdController::ClearUnits()
{
    for (int32_t i = 0; i < m_Storage.Capacity(); ++i)
        if (Unit* unit = m_Storage.GetUnit(0))
            unit->Die();
}

void CrowdController::ClearUnits(float _Time, std::function<void()> _OnAllCleared, float _Delay)
{
    // 1. A non-positive duration would divide by zero; it clears everything in the first batch.
    const int32_t total = m_Storage.Count();
    const int32_t perFrame =
        _Time > 0.0f ? static_cast<int32_t>(std::ceil(static_cast<float>(total) / (_Time * 60.0f))) : total;
    // 2.
    if (IsClearing())
        StopRoutine(m_ClearRoutine);
    // 3.
    m_ClearRoutine = StartRoutine(ClearUnitsRoutine(total, perFrame, std::move(_OnAllCleared), _Delay));
}

bool CrowdController::IsClearing() const
{
    const engine::Scene* scene = GetScene();
    return m_ClearRoutine.IsValid() && scene &&
           const_cast<engine::Scene*>(scene)->Routines().IsRunning(m_ClearRoutine);
}

engine::Routine CrowdController::ClearUnitsRoutine(int32_t _TotalDeaths, int32_t _DeathPerFrame,
                                                   std::function<void()> _OnAllCleared, float _Delay)
{
    // 1.
    if (!engine::Mathf::Approximately(_Delay, 0.0f))
        co_await engine::WaitForSeconds(_Delay);
    // 2. An empty slot still counts as a death, so the clear ends on schedule.
    int32_t deaths = 0;
    while (deaths < _TotalDeaths)
    {
        for (int32_t i = 0; i < _DeathPerFrame; ++i)
        {
            if (Unit* unit = m_Storage.GetUnit(0))
                unit->Die();
            ++deaths;
        }
        co_await engine::NextFrame();
    }
    // 3. Whatever is left, units spawned meanwhile included.
    ClearUnits();
    // 4.
    if (_OnAllCleared)
        _OnAllCleared();
}

void CrowdController::DescribeFields(engine::TypeBuilder<CrowdController>& t)
{
    t.Field("m_TimeBeforeDeath", &CrowdController::m_TimeBeforeDeath);
    t.Field("m_OverlapBudgetPerFrame", &CrowdController::m_OverlapBudgetPerFrame, {1, 20000});
    t.Field("m_TargetingBudgetPerFrame", &CrowdController::m_TargetingBudgetPerFrame, {1, 20000});
    t.Field("m_VelocityCheckBudgetPerFrame", &CrowdController::m_VelocityCheckBudgetPerFrame, {1, 20000});
    t.Field("m_UnitsCollisionLayerMask", &CrowdController::m_UnitsCollisionLayerMask);
    t.Field("m_UnitsTargetLayerMask", &CrowdController::m_UnitsTargetLayerMask);
    t.Field("m_OnlyTargetIfOverwatch", &CrowdController::m_OnlyTargetIfOverwatch);
    t.Field("m_UnitPool", &CrowdController::m_UnitPool);
    t.Field("m_UnitBigPool", &CrowdController::m_UnitBigPool);
    t.Field("m_DeathFXPool", &CrowdController::m_DeathFXPool);
    t.Field("m_MultipliedFXPool", &CrowdController::m_MultipliedFXPool);
    t.Validate([](const CrowdController& c, engine::Validation& v) {
        if (c.m_OverlapBudgetPerFrame < 0 || c.m_TargetingBudgetPerFrame < 0 || c.m_VelocityCheckBudgetPerFrame < 0)
            v.Fault("", "a negative pass budget", "budgets of 0 or more iterations per physics step");
        if (c.m_TimeBeforeDeath < 0.0f)
            v.Fault("/m_TimeBeforeDeath", "a negative death delay", "0 or more seconds");
    });
}
VARNOCK_REGISTER_COMPONENT(CrowdController, "CrowdController");

CrowdController* CrowdController::Named(engine::Scene& scene, const char* name)
{
    std::vector<CrowdController*> crowds;
    scene.FindObjectsOfType<CrowdController>(crowds, true);
    for (CrowdController* crowd : crowds)
        if (crowd->gameObject()->GetName() == name)
            return crowd;
    return nullptr;
}
