/*
 * Springs a camera toward a point held in its target's local frame, then turns it about the
 * vertical axis to face the target. One flag decides whether LateUpdate or FixedUpdate runs that
 * step. Blend runs beside it as a routine, changing pitch and m_Offset over several frames, while
 * the follow step keeps the pitch it finds.
 */
#include "game/camera/MainCamera.h"

#include "engine/loop/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Render.h"

#include <cmath>
#include <limits>

using namespace engine;

void MainCamera::DescribeFields(TypeBuilder<MainCamera>& t)
{
    t.Field("m_CameraTarget", &MainCamera::m_CameraTarget);
    t.Field("m_SmoothTime", &MainCamera::m_SmoothTime);
    t.Field("m_ResetOnStart", &MainCamera::m_ResetOnStart);
    t.Field("m_UseInitialOffset", &MainCamera::m_UseInitialOffset);
    t.Field("m_Offset", &MainCamera::m_Offset);
    t.Field("m_FixedUpdate", &MainCamera::m_FixedUpdate);
}
VARNOCK_REGISTER_COMPONENT(MainCamera, "MainCamera");

Camera* MainCamera::MainCam() const { return m_MainCam.Get(); }

void MainCamera::Awake()
{
    m_MainCam = GetComponent<Camera>();
    if (Transform* target = m_CameraTarget.Get())
        m_InitialOffset = transform()->position() - target->position();
}

void MainCamera::Start()
{
    if (m_ResetOnStart)
        ResetCameraPosition();
}

void MainCamera::LateUpdate()
{
    if (!m_FixedUpdate)
        CameraFollow(Time::deltaTime());
}

void MainCamera::FixedUpdate()
{
    if (m_FixedUpdate)
        CameraFollow(Time::deltaTime());
}

Vector3 MainCamera::DesiredPosition() const
{
    const Transform* target = m_CameraTarget.Get();
    return target ? target->TransformPoint(ActiveOffset()) : transform()->position();
}

void MainCamera::CameraFollow(float deltaTime)
{
    if (!m_CameraTarget)
        return;
    // 1. where the camera should be, 2. one spring step toward it, 3. face the target.
    Vector3 desired = DesiredPosition();
    // The spring updates m_Velocity on each step, so speed carries over between calls; the
    // infinite limit leaves it uncapped.
    Vector3 position = engine::SmoothDamp(transform()->position(), desired, m_Velocity, m_SmoothTime,
                                          std::numeric_limits<float>::infinity(), deltaTime);
    transform()->SetPosition(position);
    FaceTarget();
}

void MainCamera::ResetCameraPosition()
{
    if (!m_CameraTarget)
        return;
    // Position comes first, because FaceTarget measures the direction from where the camera now
    // stands.
    transform()->SetPosition(DesiredPosition());
    FaceTarget();
}

void MainCamera::FaceTarget()
{
    Vector3 d = m_CameraTarget->position() - transform()->position();
    // Yaw in degrees from +Z toward +X: a target straight along +X gives atan2(1, 0), about 90.
    float yaw = std::atan2(d.x, d.z) * 57.29578f;
    Vector3 euler = transform()->eulerAngles();
    transform()->SetRotation(Euler(euler.x, yaw, euler.z));
}

void MainCamera::SetNewParams(const Vector3& offset, float angle, float time, bool fixedUpdate)
{
    m_FixedUpdate = fixedUpdate;
    StartRoutine(Blend(offset, angle, time));
}

Routine MainCamera::Blend(Vector3 offset, float angle, float time)
{
    const Vector3 startOffset = m_Offset;
    const float startAngle = transform()->localEulerAngles().x;
    float t = 0.0f;
    while (t <= time)
    {
        // The weight eases at both ends: with time 2 and t 0.5, the ratio 0.25 becomes 0.15625. A
        // time of 0 takes weight 1 instead of dividing by zero.
        float a = Mathf::SmoothStep(0.0f, 1.0f, time > 0.0f ? t / time : 1.0f);
        // Yaw and roll are read afresh on each pass, since FaceTarget may have turned the camera
        // since the last one.
        Vector3 local = transform()->localEulerAngles();
        transform()->SetLocalEulerAngles({Mathf::LerpAngle(startAngle, angle, a), local.y, local.z});
        m_Offset = startOffset + (offset - startOffset) * a;
        co_await NextFrame();
        t += Time::deltaTime();
    }
    Vector3 local = transform()->localEulerAngles();
    // The loop can end before its weight reaches 1, so the exact goal is written here. A negative
    // time skips the loop and lands here at once.
    m_Offset = offset;
    transform()->SetLocalEulerAngles({angle, local.y, local.z});
}
