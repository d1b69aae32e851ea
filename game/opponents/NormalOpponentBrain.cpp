#include "game/opponents/NormalOpponentBrain.h"

#include "engine/loop/Time.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "game/crowd/CrowdController.h"
#include "game/opponents/Opponent.h"
#include "game/opponents/OpponentController.h"
#include "game/opponents/OpponentData.h"
#include "game/opponents/UnitWaveData.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace
{
// Waves of one chunk rarely overlap (the next is due only after this one's units have left), so a
// handful of handles covers the busiest chunk without the list growing in play.
constexpr std::size_t SENDING_ROUTINES_RESERVED = 16;
} // namespace

NormalOpponentBrain::NormalOpponentBrain() { m_SendingRoutines.reserve(SENDING_ROUTINES_RESERVED); }

void NormalOpponentBrain::Init(OpponentController* _Controller, OpponentData* _Data,
                               const std::vector<Opponent*>& _Opponents, const LevelChunk* _Chunk)
{
    // The previous chunk's waves end here: their spawners are no longer the brain's.
    StopSending();
    AOpponentBrain::Init(_Controller, _Data, _Opponents, _Chunk);
    const float now = Time::time();

    // 5. Nothing assigned yet; the cycle starts at its first wave.
    m_UnitsToSpawnPerSpawnpoint.assign(_Opponents.size(), 0);
    m_CurrentWave = 0;

    // 6. The first wave comes after half a normal pause of wave 0.
    const UnitWaveData* first = _Data->m_Waves.empty() ? nullptr : _Data->m_Waves[0].Get();
    const Vector2 wait = first ? first->m_MinMaxWaitTime : Vector2(0.0f);
    m_LastShotCooldown = Random::Range(wait.x, wait.y) * 0.5f;
    m_NextShotTime = now + m_LastShotCooldown;
}

void NormalOpponentBrain::Tick()
{
    // 1. Nothing to do without spawners or a controller.
    OpponentController* controller = m_Controller.Get();
    const OpponentData* data = m_Data.Get();
    if (m_Opponents.empty() || !controller || !data || data->m_Waves.empty())
        return;

    // 2. Not before the next wave is due.
    const float now = Time::time();
    if (!(m_NextShotTime < now))
        return;

    // 3. The balance of the two crowds; with both empty it is 1.
    const CrowdController* enemies = controller->CrowdController();
    const CrowdController* humans = controller->HumanPlayerCrowd();
    const float enemyCount = static_cast<float>(std::max(1, enemies ? enemies->CurrentUnitCount() : 0));
    const float playerCount = static_cast<float>(std::max(1, humans ? humans->CurrentUnitCount() : 0));
    const float r = enemyCount / playerCount;

    // 4. Overwhelm while the enemy is at least as large, underwhelm while it is smaller.
    const MinMaxValueBasedOnRequirement& M = r >= 1.0f ? data->m_OverwhelmMechanic : data->m_UnderwhelmMechanic;

    // 5. After the grace time, the force follows the balance once it passes the curve's minimum
    // requirement; at exactly r = 1 it stays 1.
    float f = 1.0f;
    if (now > m_StartTime + data->m_TimeBeforeDynamicMechanic &&
        ((r > 1.0f && r >= M.m_MinMaxRequirement.x) || (r < 1.0f && r <= M.m_MinMaxRequirement.x)))
        f = M.GetForce(r);

    // 6. The wave of the cycle.
    const Ref<UnitWaveData>& W = data->m_Waves[static_cast<std::size_t>(m_CurrentWave)];

    // 7. Fatigue.
    const float g = GetFatigueMultiplierPercent();

    // 8. The wave's random size factor.
    const Vector2 sizeRange = W ? W->m_MinMaxWaveSizeMultiplier : Vector2(0.0f);
    const float s = Random::Range(sizeRange.x, sizeRange.y);

    // 9.
    const float waveMultiplier = f * (s * (g * m_CurrentAverageMultiplier));

    // 10. The wave is sent by its own routine, across frames.
    ForgetEndedWaves();
    const RoutineHandle handle = controller->StartRoutine(Shot(W, waveMultiplier));
    if (handle.IsValid())
        m_SendingRoutines.push_back(handle);

    // 11. The next wave of the cycle.
    m_CurrentWave += 1;
    if (m_CurrentWave >= static_cast<int32_t>(data->m_Waves.size()))
        m_CurrentWave = 0;
}

float NormalOpponentBrain::GetFatigueMultiplierPercent() const
{
    const OpponentData* data = m_Data.Get();
    if (!data)
        return 1.0f;
    const float e = Time::time() - m_StartTime;
    if (data->m_StartFatigueTime > e)
        return 1.0f;
    // The data refuses an end time not after the start, so the span is positive.
    const float t =
        Mathf::Clamp01((e - data->m_StartFatigueTime) / (data->m_EndFatigueTime - data->m_StartFatigueTime));
    return Mathf::Lerp(data->m_MinMaxFatigueEffect.x, data->m_MinMaxFatigueEffect.y,
                       data->m_FatigueEffectOverTime.Evaluate(t));
}

Routine NormalOpponentBrain::Shot(Ref<UnitWaveData> _WaveData, float _Multiplier)
{
    OpponentController* controller = m_Controller.Get();
    const UnitWaveData* wave = _WaveData.Get();
    if (!controller || !wave)
        co_return;

    // 1. What the player could have charged during the pause before this wave, scaled.
    int32_t unitsToSend =
        static_cast<int32_t>(std::floor(controller->HumanPlayerChargeSpeed() * m_LastShotCooldown * _Multiplier));

    // 2. The pause after this wave.
    m_LastShotCooldown = Random::Range(wave->m_MinMaxWaitTime.x, wave->m_MinMaxWaitTime.y);

    // 3. The next wave is due once this one's units have had time to leave, plus that pause.
    const float shotSpeed = wave->m_ShotSpeed;
    m_NextShotTime = shotSpeed * static_cast<float>(unitsToSend) + Time::time() + m_LastShotCooldown;

    // 4.
    if (unitsToSend <= 0)
        co_return;

    // 5. The spread: each unit goes to a spawner drawn by weight.
    for (int32_t i = 0; i < unitsToSend; ++i)
    {
        const int32_t e = m_WeightedOpponents.TakeOne();
        m_UnitsToSpawnPerSpawnpoint[static_cast<std::size_t>(e)] += 1;
    }

    for (;;)
    {
        // 6. One pass: at most one unit per spawner.
        unitsToSend -= SendPass();
        // 7. The next pass after the wave's shot speed, unless nothing is left that an active
        // spawner could send (units assigned to a destroyed spawner are never sent).
        co_await WaitForSeconds(shotSpeed);
        if (unitsToSend <= 0 || !AnyActiveSpawnerHoldsUnits())
            co_return;
    }
}

int32_t NormalOpponentBrain::SendPass()
{
    int32_t sent = 0;
    for (std::size_t i = 0; i < m_Opponents.size(); ++i)
    {
        Opponent* spawner = m_Opponents[i].Get();
        if (!spawner || !spawner->IsActive() || m_UnitsToSpawnPerSpawnpoint[i] < 1)
            continue;
        spawner->SendUnit();
        m_UnitsToSpawnPerSpawnpoint[i] -= 1;
        ++sent;
    }
    return sent;
}

bool NormalOpponentBrain::AnyActiveSpawnerHoldsUnits() const
{
    for (std::size_t i = 0; i < m_Opponents.size(); ++i)
    {
        const Opponent* spawner = m_Opponents[i].Get();
        if (spawner && spawner->IsActive() && m_UnitsToSpawnPerSpawnpoint[i] >= 1)
            return true;
    }
    return false;
}

void NormalOpponentBrain::StopSending()
{
    if (OpponentController* controller = m_Controller.Get())
        for (RoutineHandle& handle : m_SendingRoutines)
            controller->StopRoutine(handle);
    m_SendingRoutines.clear();
}

void NormalOpponentBrain::ForgetEndedWaves()
{
    const OpponentController* controller = m_Controller.Get();
    Scene* scene = controller ? controller->GetScene() : nullptr;
    std::erase_if(m_SendingRoutines, [scene](const RoutineHandle& h) { return !scene || !scene->Routines().IsRunning(h); });
}

int32_t NormalOpponentBrain::PendingUnits(std::size_t _Index) const
{
    return _Index < m_UnitsToSpawnPerSpawnpoint.size() ? m_UnitsToSpawnPerSpawnpoint[_Index] : 0;
}

int32_t NormalOpponentBrain::SendingWaves() const
{
    const OpponentController* controller = m_Controller.Get();
    Scene* scene = controller ? controller->GetScene() : nullptr;
    int32_t n = 0;
    for (const RoutineHandle& h : m_SendingRoutines)
        n += scene && scene->Routines().IsRunning(h) ? 1 : 0;
    return n;
}
