/*
 * Keeps one shared snapshot of pointer and key state, written by the host's event calls and read
 * by game code. Presses and releases change a lasting held flag and also set a one-frame down or
 * up flag. BeginFrame clears only the one-frame flags, so it has to run before the frame's events
 * are fed.
 */
#include "engine/platform/Input.h"

namespace engine
{
namespace
{
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct InputState
{
    Vector2 position{0.0f};
    bool held[kButtons] = {};
    bool down[kButtons] = {};
    bool up[kButtons] = {};
    bool moved = false;
    bool keyHeld[kKeys] = {};
    bool keyDown[kKeys] = {};
    bool keyUp[kKeys] = {};
};
InputState s;

bool ValidButton(int b)
{
    return b >= 0 && b < kButtons;
}
// Returns 0 for None, Count and anything out of range. Callers treat 0 as "no key", so slot 0 of
// the key arrays is never set.
int KeyIndex(KeyCode k)
{
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys ? i : 0;
}
} // namespace

bool Input::GetMouseButtonDown(int button)
{
    return ValidButton(button) && s.down[button];
}
bool Input::GetMouseButton(int button)
{
    // The down flag keeps a tap shorter than a frame visible here, since its release has already
    // cleared held.
    return ValidButton(button) && (s.held[button] || s.down[button]);
}
bool Input::GetMouseButtonUp(int button)
{
    return ValidButton(button) && s.up[button];
}
Vector2 Input::mousePosition()
{
    return s.position;
}

bool Input::GetKeyDown(KeyCode key)
{
    return KeyIndex(key) && s.keyDown[KeyIndex(key)];
}
bool Input::GetKey(KeyCode key)
{
    return KeyIndex(key) && s.keyHeld[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key)
{
    return KeyIndex(key) && s.keyUp[KeyIndex(key)];
}

int Input::touchCount()
{
    return s.held[0] || s.down[0] || s.up[0] ? 1 : 0;
}

Touch Input::GetTouch(int index)
{
    Touch t;
    if (index != 0 || touchCount() == 0)
        return t;
    t.position = s.position;
    // Down is tested first, so a tap within one frame reads as Began; up outranks moved, so a
    // drag's last frame reads as Ended.
    t.phase = s.down[0] ? Touch::Phase::Began
              : s.up[0] ? Touch::Phase::Ended
              : s.moved ? Touch::Phase::Moved
                        : Touch::Phase::Stationary;
    return t;
}

void Input::BeginFrame()
{
    for (int b = 0; b < kButtons; ++b)
        s.down[b] = s.up[b] = false;
    for (int k = 0; k < kKeys; ++k)
        s.keyDown[k] = s.keyUp[k] = false;
    s.moved = false;
}

void Input::PointerDown(const Vector2& position, int button)
{
    s.position = position;
    if (!ValidButton(button))
        return;
    // A press while the pointer is already held is a second finger on a touch screen: it is a
    // press of its own (down this frame), and the press still ends at the first release.
    s.held[button] = true;
    s.down[button] = true;
}

void Input::PointerMove(const Vector2& position)
{
    // Compared before the position is overwritten; an event that repeats the old position does not
    // count as movement.
    if (position != s.position)
        s.moved = true;
    s.position = position;
}

void Input::PointerUp(const Vector2& position, int button)
{
    s.position = position;
    // With two fingers down, the first release clears held, and the second one is dropped here.
    if (!ValidButton(button) || !s.held[button])
        return;
    s.held[button] = false;
    s.up[button] = true;
}

void Input::SetKey(KeyCode key, bool pressed)
{
    int k = KeyIndex(key);
    if (!k || s.keyHeld[k] == pressed)
        return;
    s.keyHeld[k] = pressed;
    (pressed ? s.keyDown : s.keyUp)[k] = true;
}

void Input::Reset()
{
    s = InputState{};
}
} // namespace engine
