#pragma once
// FXActivation: one particle effect of the fever visual and the range of meter fill in which it
// plays — a spark from half full, a blaze at full. Both limits are included.

#include "engine/assets/Assets.h"
#include "engine/math/Types.h"
#include "engine/render/ParticleSystem.h"

struct FXActivation
{
    VARNOCK_FIELDS(FXActivation);

public:
    // x: the lowest fill at which the effect plays, y: the highest (0..1, both included).
    engine::Vector2 m_MinMaxActivationPercent{0.0f, 1.0f};
    engine::Ref<engine::ParticleSystem> m_ParticleSystem;
    // The effect was started by this record and not stopped since.
    bool IsEnabled = false;

    // Starts the effect (with its children) when `fill` is within the range and it is not playing
    // yet; stops it when `fill` is outside and it plays.
    void CheckActivation(float fill);
    // Stops the effect with its children and forgets that it was started.
    void Stop();
};
