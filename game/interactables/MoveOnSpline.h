#pragma once
// MoveOnSpline: swings its rigid body back and forth along a path, with an eased start and stop
// at each end. The object carries no rule of its own: what it does to units comes from the
// effectors or colliders placed on it.
//
// Each physics step while moving: phase = (now − startMoveTime) × m_Speed / path length +
// m_StartPosition; ratio = (cos(phase π − π) + 1) / 2; the body moves (kinematic move) to the path
// at ratio and turns to look along the path's tangent, world up as up, then −90° about its own up.
// Phase 0 is the path's start, 1 its end, 2 the start again: a full back-and-forth takes
// 2 × length / m_Speed seconds. The phase follows the game clock from creation, also while
// stopped, so a restarted object jumps to where the clock puts it.
//
// Content: m_Path names a Spline (its own checks refuse paths with too few points or no length);
// without m_Rigid the object's own Rigidbody is moved, and an object with neither is refused.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

namespace engine
{
class Rigidbody;
class Spline;
} // namespace engine

class MoveOnSpline : public engine::Component
{
public:
    VARNOCK_FIELDS(MoveOnSpline);

    // ---- tunable ----
    engine::Ref<engine::Rigidbody> m_Rigid; // own rigid body if not set
    engine::Ref<engine::Spline> m_Path;
    float m_Speed = 5.0f;         // average speed along the path, world units per second
    float m_StartPosition = 0.5f; // phase at which the motion starts (0 = path start, 1 = path end)

    void Awake() override;
    void FixedUpdate() override;

    void Move() { isMoving = true; }
    void Stop() { isMoving = false; }
    bool IsMoving() const { return isMoving; }
    // The last path parameter used (0..1).
    float Ratio() const { return ratio; }

private:
    float startMoveTime = 0.0f; // game clock at creation
    float ratio = 0.0f;
    bool isMoving = true;
};
