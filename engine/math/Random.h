#pragma once
// The one shared pseudo-random generator of the process (xoshiro128**, 128 bits of state).
//
// The host sets its state once at start-up with InitState (a test sets a chosen state; the game
// never does), so a run is reproducible from that one number. Not thread-safe: main thread only.
// Until the host calls InitState the generator holds the state InitState(0) gives.

#include "engine/math/Types.h"

#include <cstdint>

namespace engine
{
class Random
{
public:
    struct State
    {
        uint32_t s0 = 0;
        uint32_t s1 = 0;
        uint32_t s2 = 0;
        uint32_t s3 = 0;

        friend bool operator==(const State&, const State&) = default;
    };

    // Sets the state from one 32-bit number. Host only.
    static void InitState(uint32_t initialState);
    // Saves and restores the exact position in the sequence. An all-zero state (which the
    // algorithm cannot leave) is replaced by InitState(0)'s state.
    static State GetState();
    static void SetState(const State& state);

    // Uniform integer in [minInclusive, maxExclusive): the upper bound is never returned.
    // Range(a, a) returns a. With maxExclusive < minInclusive the range mirrors: the result is in
    // (maxExclusive, minInclusive], still excluding the second argument. Unbiased over the whole
    // int range (Range(INT_MIN, INT_MAX) is fine).
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive]: both bounds can be returned. Bounds in either
    // order give a value between them.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included (a grid of 2^24 + 1 values).
    static float value();

    // Uniform point inside the unit disc / ball (length <= 1), and uniform on the unit sphere.
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    // The next raw 32-bit output; every draw above is built on it.
    static uint32_t NextUInt();
};
} // namespace engine
