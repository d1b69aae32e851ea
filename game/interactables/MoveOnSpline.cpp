/*
 * Computes the body's place on the path from elapsed game time at every physics step, rather than
 * adding up movement. Awake fixes the body and the time origin; FixedUpdate turns the time into a
 * phase, eases it into a path ratio, and uses that ratio for both position and heading.
 */
#include "game/interactables/MoveOnSpline.h"

#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Splines.h"
#include "game/interactables/GameClock.h"

#include <cmath>

void MoveOnSpline::DescribeFields(engine::TypeBuilder<MoveOnSpline>& t)
{
    t.Field("m_Rigid", &MoveOnSpline::m_Rigid);
    t.Field("m_Path", &MoveOnSpline::m_Path);
    t.Field("m_Speed", &MoveOnSpline::m_Speed);
    t.Field("m_StartPosition", &MoveOnSpline::m_StartPosition);
    t.Validate([](const MoveOnSpline& m, engine::Validation& v) {
        if (!m.m_Path)
            v.Fault("/m_Path", "an object moving on no path", "a reference to a Spline ({\"component\": id})");
        if (!m.m_Rigid && !(m.gameObject() && m.GetComponent<engine::Rigidbody>()))
            v.Fault("/m_Rigid", "an object on a path without a rigid body to move",
                    "a reference to a Rigidbody, or a Rigidbody on the same object");
    });
}
VARNOCK_REGISTER_COMPONENT(MoveOnSpline, "MoveOnSpline");

void MoveOnSpline::Awake()
{
    if (!m_Rigid)
        m_Rigid = GetComponent<engine::Rigidbody>();
    startMoveTime = GameClock::Now();
}

void MoveOnSpline::FixedUpdate()
{
    if (!isMoving)
        return;
    engine::Rigidbody* body = m_Rigid.Get();
    const engine::Spline* path = m_Path.Get();
    if (!body || !path)
        return;
    const float length = path->GetLength();
    // Also keeps the division below from running with a zero or NaN length.
    if (!(length > 0.0f))
        return; // a path built at run time with its points in one place: nowhere to go
    // 1.
    const float phase = (GameClock::Now() - startMoveTime) * m_Speed / length + m_StartPosition;
    // 2. π in single precision, as the swing has always been computed.
    constexpr float kPi = 3.1415927f;
    // With length 10, speed 5 and start 0.5, the phase is 0.5 at creation and the ratio 0.5; one
    // second later the phase is 1 and the ratio 1.
    ratio = (std::cos(phase * kPi - kPi) + 1.0f) * 0.5f;
    // 3.
    body->MovePosition(path->EvaluatePosition(ratio));
    // 4.
    const engine::Quaternion look = engine::LookRotation(path->EvaluateTangent(ratio), engine::Vectors::up);
    // Multiplied on the right, the turn is about the object's own up axis, after the look
    // rotation.
    body->MoveRotation(look * engine::AngleAxis(-90.0f, engine::Vectors::up));
}
