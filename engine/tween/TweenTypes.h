#pragma once
// Small vocabulary of the tweens.

#include <cstdint>

namespace engine
{
// How a tween with several loops plays them.
enum class LoopType : uint8_t
{
    Restart,     // every loop from the start value to the end value
    Yoyo,        // forwards, then backwards, then forwards...
    Incremental, // every loop continues from where the last ended, by the same change
};

// How a rotation tween turns.
enum class RotateMode : uint8_t
{
    Shortest, // the shortest way between the two orientations (never more than 180 degrees)
    Euler,    // each Euler angle from its start to its end value, so 0 → 360 is a full turn
};

// Which clock a tween follows.
enum class TweenTime : uint8_t
{
    Game, // scaled game time: stops when the time scale is 0
    Real, // unscaled time: interface animations that play while the game is paused
};
} // namespace engine
