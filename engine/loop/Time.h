#pragma once
// Game and real time as the frame loop sees it. Read anywhere; written only by the frame loop (and
// by tests that reset it).
//
// Inside FixedUpdate and the physics step, deltaTime() is the fixed step, as game code expects.

#include <cstdint>

namespace engine
{
// Frame times arrive as floats, so five frames of 0.02 s add up to a hair under 0.1 s. Timed waits
// and delayed destruction count a time within this many seconds of their target as reached.
inline constexpr double kTimeTolerance = 1e-5;

namespace detail
{
struct TimeState
{
    double time = 0.0;
    double fixedTime = 0.0;
    double realTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.1f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};
} // namespace detail

class Time
{
public:
    static float time() { return static_cast<float>(s.time); }                 // game seconds since start
    static double timeAsDouble() { return s.time; }
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float unscaledTime() { return static_cast<float>(s.realTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s.realTime); }
    static double realtimeAsDouble() { return s.realTime; }
    static float timeScale() { return s.timeScale; }
    static uint64_t frameCount() { return s.frameCount; }
    static bool inFixedTimeStep() { return s.inFixedStep; }
    // The longest game time one frame may advance; slower frames run the game slower.
    static float maximumDeltaTime() { return s.maximumDeltaTime; }

    static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
    static void SetFixedDeltaTime(float dt) { s.fixedDeltaTime = dt; }
    static void SetMaximumDeltaTime(float dt) { s.maximumDeltaTime = dt; }

    // Back to the start: time 0, frame 0, scale 1, fixed step 0.02 s.
    static void Reset() { s = State{}; }

private:
    friend class FrameLoop;
    using State = detail::TimeState;
    static inline State s{};
};

// Application-wide settings the game may ask for.
class Application
{
public:
    static int targetFrameRate() { return s_TargetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_TargetFrameRate = fps; }

private:
    static inline int s_TargetFrameRate = -1; // -1: the platform's default (the display's rate)
};
} // namespace engine
