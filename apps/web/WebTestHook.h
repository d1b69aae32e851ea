#pragma once
// WebTestHook: what the browser build received and drew, for the browser tests.
//
// JavaScript reads it as Module.varnockTest (see web-hook.js), which exists only on a page opened
// with ?test in its address; without it every call here does nothing, so a player's page carries
// no way in. It reports the frame count, the presses and releases the game received with their
// positions, the time of the first frame, the drawing buffer, the state of the data folder's
// syncs, the game's phase, crowds and shooter, the phase screens shown with the texts they read,
// where the play, home and retry buttons on them are and whether the event system routes a press
// there to the button, and pixels read back from the frame just drawn (a
// grid across the frame, and points a test asks for); it also reads and writes preferences
// through the game's own PlayerPrefs. The readback happens in C++ right after rendering because
// the page's canvas reads as zeros once the browser has presented the frame (the context does not
// preserve its drawing buffer, which is faster).

#include "engine/math/Types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace varnock
{
class HostScene;
}

namespace varnock::web
{
class WebCanvas;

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
    int canvasWidth = 0;         // the drawing buffer, pixels
    int canvasHeight = 0;
    double pixelRatio = 1.0;       // drawing-buffer pixels per CSS pixel
    double devicePixelRatio = 1.0; // the device's own
    int samplesPerPixel = 1;       // the renderer's multisampling
    bool samplesRequested = false;
    uint64_t samplesFrame = 0; // the frame the samples come from (0: none yet)
    std::array<std::array<uint8_t, 4>, kGrid * kGrid> samples{};
    std::vector<engine::Vector2> probePoints; // screen pixels, origin bottom-left
    std::vector<std::array<uint8_t, 4>> probes;
};

class WebTestHook
{
public:
    static void Enable(bool enabled) { s_Enabled = enabled; }
    static bool Enabled() { return s_Enabled; }
    // The scene the hook reports on (null: none).
    static void Attach(HostScene* scene) { s_Scene = scene; }
    static HostScene* Scene() { return s_Scene; }

    static WebTestState& State() { return s_State; }
    // After the frame is drawn: counts it and reads pixels back when a test asked.
    static void AfterFrame(const WebCanvas& canvas, int samplesPerPixel, double nowMs);

private:
    static inline WebTestState s_State{};
    static inline bool s_Enabled = false;
    static inline HostScene* s_Scene = nullptr;
};
} // namespace varnock::web
