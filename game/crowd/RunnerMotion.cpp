/*
 * Each frame turns speed and frame time into a forward step, then applies it through the rigid
 * body if that is usable, or directly to the transform.
 */
#include "game/crowd/RunnerMotion.h"

#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"

void RunnerMotion::Awake()
{
    if (!m_Rigidbody)
        m_Rigidbody = GetComponent<engine::Rigidbody>();
}

void RunnerMotion::Update()
{
    if (!m_IsMoving)
        return;
    engine::Transform* carrier = transform();
    const engine::Vector3 step = carrier->rotation() * engine::Vectors::forward * (m_Speed * engine::Time::deltaTime());
    engine::Rigidbody* rb = m_Rigidbody.Get();
    if (!rb || !rb->IsActiveAndEnabled())
    {
        carrier->SetPosition(carrier->position() + step);
        return;
    }
    // This time stays the same until the next physics step, so an equal stamp means the last move
    // has not landed yet. At speed 5 and 0.016 s frames, two frames within one step request 0.08
    // and then 0.16 from the body's position, not 0.08 twice.
    const float stepTime = engine::Time::fixedTime();
    const bool pending = m_PendingStepTime == stepTime;
    m_PendingPosition = (pending ? m_PendingPosition : rb->position()) + step;
    m_PendingStepTime = stepTime;
    rb->MovePosition(m_PendingPosition);
}

void RunnerMotion::DescribeFields(engine::TypeBuilder<RunnerMotion>& t)
{
    t.Field("m_Speed", &RunnerMotion::m_Speed);
    t.Field("m_Rigidbody", &RunnerMotion::m_Rigidbody);
    t.Validate([](const RunnerMotion& r, engine::Validation& v) {
        if (r.m_Speed < 0.0f)
            v.Fault("/m_Speed", "a runner that runs backwards (speed " + std::to_string(r.m_Speed) + ")",
                    "a speed of 0 or more, world units per second");
    });
}
VARNOCK_REGISTER_COMPONENT(RunnerMotion, "RunnerMotion");
