#include "engine/math/Random.h"

#include "engine/log/Log.h"

#include <cmath>

namespace engine
{
namespace
{
Random::State MakeState(uint32_t initialState)
{
    // Spread the one number over four words with the multiplier of the classic Mersenne Twister
    // initialisation. Each word is the previous one times k plus 1, so the words can never all be
    // zero (the algorithm's one forbidden state).
    Random::State s;
    s.s0 = initialState;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State& Shared()
{
    static Random::State state = MakeState(0);
    return state;
}

uint32_t Rotl(uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

// Uniform in [0, n) for n >= 1, without modulo bias (Lemire's multiply-and-reject).
uint32_t Below(uint32_t n)
{
    uint64_t m = static_cast<uint64_t>(Random::NextUInt()) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n)
    {
        uint32_t threshold = (0u - n) % n;
        while (low < threshold)
        {
            m = static_cast<uint64_t>(Random::NextUInt()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// Uniform in [-1, 1].
float Signed()
{
    return Random::value() * 2.0f - 1.0f;
}
} // namespace

void Random::InitState(uint32_t initialState)
{
    Shared() = MakeState(initialState);
}

Random::State Random::GetState()
{
    return Shared();
}

void Random::SetState(const State& state)
{
    if (state == State{})
    {
        Log::Warning("Random::SetState: an all-zero state is invalid; using InitState(0)'s state");
        Shared() = MakeState(0);
        return;
    }
    Shared() = state;
}

uint32_t Random::NextUInt()
{
    // xoshiro128** 1.1 (Blackman and Vigna).
    State& s = Shared();
    uint32_t result = Rotl(s.s1 * 5u, 7) * 9u;
    uint32_t t = s.s1 << 9;
    s.s2 ^= s.s0;
    s.s3 ^= s.s1;
    s.s1 ^= s.s2;
    s.s0 ^= s.s3;
    s.s2 ^= t;
    s.s3 = Rotl(s.s3, 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    // Widths are computed in 64 bits: INT_MAX - INT_MIN does not fit in an int.
    int64_t a = minInclusive;
    int64_t b = maxExclusive;
    if (a == b)
        return minInclusive;
    if (a < b)
        return static_cast<int>(a + Below(static_cast<uint32_t>(b - a)));
    return static_cast<int>(a - Below(static_cast<uint32_t>(a - b)));
}

float Random::value()
{
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable, every float step uniform.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    float t = value();
    // The weighted form hits both bounds exactly at t = 0 and t = 1 and cannot overflow on wide
    // ranges; the clamp removes a rounding step past either bound.
    float v = minInclusive * (1.0f - t) + maxInclusive * t;
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return v < lo ? lo : (v > hi ? hi : v);
}

Vector2 Random::insideUnitCircle()
{
    // Rejection from the square keeps the distribution exactly uniform and the length <= 1
    // (accepts 79% of pairs).
    for (;;)
    {
        Vector2 p(Signed(), Signed());
        if (p.x * p.x + p.y * p.y <= 1.0f)
            return p;
    }
}

Vector3 Random::insideUnitSphere()
{
    for (;;)
    {
        Vector3 p(Signed(), Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

Vector3 Random::onUnitSphere()
{
    // A uniform point in the ball, pushed out to the surface; points too near the centre to
    // normalise accurately are drawn again.
    for (;;)
    {
        Vector3 p(Signed(), Signed(), Signed());
        float sq = glm::dot(p, p);
        if (sq <= 1.0f && sq > 1e-4f)
            return p / std::sqrt(sq);
    }
}
} // namespace engine
