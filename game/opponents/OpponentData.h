#pragma once
// OpponentData: the tuning of the enemy side, one per game.
//
// A wave holds as many units as a player with the current charge speed (divided by
// m_HumanErrorOffset) could have charged during the pause before it, times the chunk's average
// multiplier (what its gates multiply by), times a random size factor of the wave, times fatigue
// (which damps waves as the chunk goes on), times a force that, after a grace time, grows the wave
// while the enemy crowd outnumbers the player's (m_OverwhelmMechanic) and shrinks it while it is
// outnumbered (m_UnderwhelmMechanic).
//
// Refused at load: no waves (or an empty wave reference), and, from the records inside it, a force
// curve with equal requirements and a negative spawn weight; also fatigue that ends before or when
// it starts (its progress would divide by zero).

#include "engine/assets/Assets.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"
#include "game/economy/MinMaxValueBasedOnRequirement.h"
#include "game/opponents/OpponentSpawnsWeights.h"

#include <vector>

class UnitWaveData;

class OpponentData : public engine::Asset
{
    VARNOCK_FIELDS(OpponentData);

public:
    OpponentData() = default;
    OpponentData(const OpponentData&) = default;

    // Divisor applied to the player's charge speed.
    float m_HumanErrorOffset = 1.1f;
    // Default average multiplier of a chunk (a chunk may override it).
    float m_AverageMultiplier = 6.0f;
    // Seconds after chunk activation before the overwhelm / underwhelm forces may act.
    float m_TimeBeforeDynamicMechanic = 0.0f;
    // Wave force while the enemy crowd is at least as large as the player's.
    MinMaxValueBasedOnRequirement m_OverwhelmMechanic;
    // Wave force while the enemy crowd is smaller.
    MinMaxValueBasedOnRequirement m_UnderwhelmMechanic;
    // The wave cycle; at least one.
    std::vector<engine::Ref<UnitWaveData>> m_Waves;
    OpponentSpawnsWeights m_SpawnsWeights;
    // Seconds after chunk activation at which fatigue begins, and at which it reaches its end value.
    float m_StartFatigueTime = 0.0f;
    float m_EndFatigueTime = 1.0f;
    // x: fatigue multiplier at the start, y: at the end.
    engine::Vector2 m_MinMaxFatigueEffect{1.0f, 1.0f};
    // Fatigue progress 0..1 → interpolation factor between x and y.
    engine::AnimationCurve m_FatigueEffectOverTime = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};
