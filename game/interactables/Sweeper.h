#pragma once
// Sweeper: a rotating arm. Each time it is enabled it takes its local rotation as the start and
// plays a sequence forever: wait m_Delay, turn (local, the shortest way, linear) to m_EndRotation
// over m_Duration; wait m_Delay, turn back to the start over m_Duration; again from the start.
//
// The sequence is killed when the arm is disabled or destroyed, so arms of chunks that are hidden
// or destroyed leave no tween running behind them, and enabling again builds one sequence, never a
// second one beside the first. Re-enabled mid-swing, the arm sweeps from where it stands.
//
// Content: m_Duration must be above 0 and m_Delay 0 or more.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

class Sweeper : public engine::Component
{
public:
    VARNOCK_FIELDS(Sweeper);

    Sweeper() = default;
    // A copy does not share the original's running sequence.
    Sweeper(const Sweeper& other);

    // ---- tunable ----
    float m_Duration = 1.0f;                        // seconds of one swing
    engine::Vector3 m_EndRotation{0.0f, 0.0f, 0.0f}; // local Euler angles, degrees
    float m_Delay = 0.0f;                           // seconds before each swing

    bool ReceivesFrameCalls() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const engine::Sequence& SweepSequence() const { return m_SweepSequence; }
    const engine::Vector3& StartRotation() const { return m_StartRotation; }

private:
    engine::Sequence m_SweepSequence;
    engine::Vector3 m_StartRotation{0.0f, 0.0f, 0.0f};
};
