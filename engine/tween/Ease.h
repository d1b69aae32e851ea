#pragma once
// Eases: how a tween's progress (0 at its start, 1 at its end) is shaped over its duration.
// Every ease maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between, Bounce stays in 0..1.
// Content names them by these member names ("Linear", "InOutQuad", "OutBounce"...).

#include <cstdint>

namespace engine
{
enum class Ease : uint8_t
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress for linear progress `t`; `t` outside 0..1 is clamped first.
float EvaluateEase(Ease ease, float t);
} // namespace engine
