#pragma once
// Scalar helpers in the engine's convention: angles in degrees, interpolation factors clamped to
// [0, 1] unless the name says "Unclamped", every function total (no call asserts or throws).

#include <cmath>
#include <limits>

namespace engine::Mathf
{
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal). Approximately() scales its tolerance from it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Min(float a, float b)
{
    return a < b ? a : b;
}
inline float Max(float a, float b)
{
    return a > b ? a : b;
}
inline int Min(int a, int b)
{
    return a < b ? a : b;
}
inline int Max(int a, int b)
{
    return a > b ? a : b;
}
inline float Abs(float v)
{
    return std::fabs(v);
}
inline int Abs(int v)
{
    return v < 0 ? -v : v;
}

// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

// A `min` above `max` returns `min` for values below it and `max` for values above it, so the
// result is never outside both bounds; callers pass them in order.
inline float Clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}
inline int Clamp(int value, int min, int max)
{
    return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

// Whole numbers: rounding halves to the nearest even number (2.5 → 2, 3.5 → 4).
inline float Round(float v)
{
    return std::nearbyint(v);
}
inline float Floor(float v)
{
    return std::floor(v);
}
inline float Ceil(float v)
{
    return std::ceil(v);
}
// The integer conversions saturate at the int range; NaN gives 0.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
// a at t <= 0, b at t >= 1.
inline float Lerp(float a, float b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where `value` sits between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// `t` wrapped into [0, length): Repeat(-1, 3) == 2, Repeat(3, 3) == 0. A length of 0 gives 0; a
// negative length wraps into (length, 0].
float Repeat(float t, float length);
// `t` bouncing between 0 and `length`: 0 at t = 0, length at t = length, 0 again at 2 × length.
float PingPong(float t, float length);

// The shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates along the shortest way round: LerpAngle(350, 10, 0.5) == 360 (not 180). The result
// is not wrapped into [0, 360).
float LerpAngle(float a, float b, float t);

// Moves `current` towards `target` by at most `maxDelta` and never past it. A negative maxDelta
// moves away from the target.
float MoveTowards(float current, float target, float maxDelta);
// The same for angles in degrees, along the shortest way round; never overshoots the target.
float MoveTowardsAngle(float current, float target, float maxDelta);

// Hermite ease between `from` and `to` (zero slope at both ends); t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// Critically damped spring towards `target`, reaching it in roughly `smoothTime` seconds and never
// moving past it. `currentVelocity` (units per second) is state the caller keeps between calls;
// the change per call is limited to `maxSpeed` × `smoothTime`. A deltaTime of 0 or less returns
// `current` and leaves the velocity alone. The overload without deltaTime uses Time::deltaTime().
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed = Infinity);
// The same for angles in degrees, along the shortest way round.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// True when a and b differ by less than one part in a million of the larger magnitude (or by a few
// denormals near zero). Use it instead of == on computed floats.
bool Approximately(float a, float b);
} // namespace engine::Mathf
