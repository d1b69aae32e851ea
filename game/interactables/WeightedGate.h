#pragma once
// WeightedGate: one candidate of a surprise gate — the effector it may turn into (usually a Gate
// placed at the same spot) and its weight in the draw.

#include "engine/assets/Assets.h"
#include "engine/core/Object.h"

#include <cstdint>

class Effector;

struct WeightedGate
{
    VARNOCK_FIELDS(WeightedGate);

    // Chance relative to the other candidates; 0 is never drawn while another weight is above 0.
    int32_t m_Weight = 1;
    engine::Ref<Effector> m_Effector;
};
