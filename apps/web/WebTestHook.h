#pragma once
// WebTestHook: what the browser build received and drew, for the browser tests.
//
// JavaScript reads it as Module.varnockTest (see web-hook.js): frame count, presses and releases
// the game received with their positions, the time of the first frame, the state of the data
// folder's syncs, and a grid of pixels read back from the frame just drawn; it also reads and
// writes preferences through the game's own PlayerPrefs. The readback happens in C++ right after
// rendering because the page's canvas reads as zeros once the browser has presented the frame
// (the context does not preserve its drawing buffer, which is faster).

#include "engine/math/Types.h"

#include <array>
#include <cstdint>

namespace varnock::web
{
struct WebTestState
{
    static constexpr int kGrid = 5; // pixels sampled: a kGrid × kGrid grid across the frame

    uint64_t frames = 0;
    int presses = 0;
    int releases = 0;
    int moves = 0;
    engine::Vector2 lastPress{0.0f, 0.0f};
    engine::Vector2 lastRelease{0.0f, 0.0f};
    double firstFrameMs = -1.0; // performance.now() when the first frame was drawn
    int prefsAtStart = -1;      // preference entries the store held when the game started
    int fontFaces = 0;          // faces the default font loaded from the package
    int hapticsPlayed = 0;      // vibration patterns handed to the browser
    double lastFrameCpuMs = 0.0; // the last frame's time in the game's code (update and GL calls)
    bool samplesRequested = false;
    uint64_t samplesFrame = 0; // the frame the samples come from (0: none yet)
    std::array<std::array<uint8_t, 4>, kGrid * kGrid> samples{};
};

class WebTestHook
{
public:
    static WebTestState& State() { return s_State; }
    // After the frame is drawn: counts it and reads pixels back when a test asked.
    static void AfterFrame(int width, int height, double nowMs);

private:
    static inline WebTestState s_State{};
};
} // namespace varnock::web
