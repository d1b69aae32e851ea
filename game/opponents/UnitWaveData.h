#pragma once
// UnitWaveData: one kind of enemy wave — how much its size varies, how fast its units leave and
// how long the brain pauses after it. The brain cycles through the opponent data's waves in order.
//
// Refused at load: a size range or a wait range that is inverted or negative, and a shot speed of
// 0 or less (a wave would send every pass at once and the next one would be due at once).

#include "engine/assets/Assets.h"
#include "engine/math/Types.h"

class UnitWaveData : public engine::Asset
{
    VARNOCK_FIELDS(UnitWaveData);

public:
    UnitWaveData() = default;
    UnitWaveData(const UnitWaveData&) = default;

    // Random factor on the wave size, drawn per wave in [x, y].
    engine::Vector2 m_MinMaxWaveSizeMultiplier{1.0f, 1.0f};
    // Seconds between two sending passes of the wave; also seconds per unit in the delay before
    // the next wave.
    float m_ShotSpeed = 0.1f;
    // Random pause after the wave before the next one, seconds, drawn in [x, y].
    engine::Vector2 m_MinMaxWaitTime{1.0f, 1.0f};
};
