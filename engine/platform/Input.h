#pragma once
// Input: the pointer (mouse on the desktop, the first finger on a touch screen) and keys, as game
// code reads them during a frame.
//
// Positions are screen pixels with the origin at the bottom-left, y up (the interface's and the
// cameras' convention). "Down" and "up" are true during the one frame in which the press or the
// release happened — both can be true in one frame for a tap shorter than a frame.
//
// The host feeds it: BeginFrame() before the frame's events, then PointerDown / PointerMove /
// PointerUp / SetKey as events arrive (the window's callbacks, a script, the browser's touch
// events), then the frame runs. On a touch screen a second finger landing while the first is
// held is a second PointerDown (down again this frame); the first finger to lift ends the press.

#include "engine/math/Types.h"

namespace engine
{
enum class KeyCode
{
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    R,
    P,
    Count,
};

struct Touch
{
    int fingerId = 0;
    Vector2 position{0.0f};
    enum class Phase
    {
        Began,
        Moved,
        Stationary,
        Ended,
    } phase = Phase::Began;
};

class Input
{
public:
    // Button 0 is the primary pointer (left mouse button, first finger).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The primary pointer as a touch while it is pressed or was released this frame (so touch
    // code works with the mouse too).
    static int touchCount();
    static Touch GetTouch(int index);

    // ---- host side ----
    static void BeginFrame();
    static void PointerDown(const Vector2& position, int button = 0);
    static void PointerMove(const Vector2& position);
    static void PointerUp(const Vector2& position, int button = 0);
    static void SetKey(KeyCode key, bool pressed);
    // Releases everything (focus lost, a new test).
    static void Reset();
};
} // namespace engine
