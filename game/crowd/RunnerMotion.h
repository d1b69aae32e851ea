#pragma once
// RunnerMotion: the forward run of a runner section. While it moves, the carrier's rigid body is
// moved along the carrier's forward axis at m_Speed, once per frame, so that the triggers of the
// section (its end line) see the carrier where it is. The level run controller starts it when a
// runner arena begins and stops it when the runner end line is crossed.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

namespace engine
{
class Rigidbody;
}

class RunnerMotion : public engine::Component
{
    VARNOCK_FIELDS(RunnerMotion);

public:
    // World units per second.
    float m_Speed = 5.0f;
    // The carrier's rigid body, found on creation; without one the carrier's transform is moved.
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    bool m_IsMoving = false;

    void Awake() override;
    void Update() override;

    void Move() { m_IsMoving = true; }
    void Stop() { m_IsMoving = false; }
    bool IsMoving() const { return m_IsMoving; }

private:
    // A physics move lands at the next physics step. Frames without a step in between (60 frames
    // a second against 50 steps) would each start again from the body's last stepped position and
    // lose the previous frame's travel, so the next frame continues from the move still pending.
    engine::Vector3 m_PendingPosition{0.0f};
    float m_PendingStepTime = -1.0f;
};
