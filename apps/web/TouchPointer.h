#pragma once
// TouchPointer: turns the fingers on a touch screen into the one pointer the game reads.
//
// A finger is the pointer. A finger that touches down while another is already down raises a
// second pointer-down (a second press); the first finger to lift, whichever it is, ends the press
// with one pointer-up at its position, and the fingers still down are then ignored until they
// lift. A finger that lands after every finger has lifted starts a new press. A cancelled touch
// (the browser took it over) ends the press like a lift.
//
// While pressed, Position() follows the finger that touched down last among those still down.
// Positions are in whatever coordinates the caller passes (the web host passes engine screen
// pixels, origin bottom-left). No platform calls: the browser host feeds it from touch events.

#include "engine/math/Types.h"

#include <functional>
#include <vector>

namespace varnock::web
{
class TouchPointer
{
public:
    struct Listener
    {
        std::function<void(engine::Vector2)> down;
        std::function<void(engine::Vector2)> move;
        std::function<void(engine::Vector2)> up;
    };

    explicit TouchPointer(Listener listener) : m_Listener(std::move(listener)) {}

    void FingerDown(long id, engine::Vector2 position);
    void FingerMove(long id, engine::Vector2 position);
    // A lift or a cancel.
    void FingerUp(long id, engine::Vector2 position);

    bool IsPressed() const { return m_Pressed; }
    engine::Vector2 Position() const { return m_Position; }
    // Fingers on the screen, counting those ignored after the press ended.
    int FingerCount() const { return static_cast<int>(m_Fingers.size()); }

private:
    struct Finger
    {
        long id;
        bool inPress; // touched down during the current press
    };
    Finger* Find(long id);
    const Finger* Newest() const;

    Listener m_Listener;
    std::vector<Finger> m_Fingers; // in touch-down order
    bool m_Pressed = false;
    engine::Vector2 m_Position{0.0f, 0.0f};
};
} // namespace varnock::web
