#pragma once
// MainCamera: the scene's follow camera. It keeps an offset from its target (the transport that
// carries the shooter) expressed in the target's local frame, glides there with a critically damped
// spring, and turns about the vertical axis to face the target while keeping its own pitch.
//
// The level run controller snaps it into place when a level is laid out (ResetCameraPosition) and
// blends it to a new offset and pitch after a runner section (SetNewParams).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/routine/Routines.h"
#include "game/foundation/SingletonMB.h"

namespace engine
{
class Camera;
}

class MainCamera : public SingletonMB<MainCamera>
{
    VARNOCK_FIELDS(MainCamera);

public:
    engine::Ref<engine::Transform> m_CameraTarget;
    float m_SmoothTime = 0.0f;
    bool m_ResetOnStart = false;
    bool m_UseInitialOffset = true;
    engine::Vector3 m_Offset{0.0f};
    bool m_FixedUpdate = false;

    // Puts the camera at the desired position at once and faces the target. The spring's velocity
    // is kept.
    void ResetCameraPosition();
    // Follows once per physics step from now on when `fixedUpdate`, and blends toward `offset` and
    // the pitch `angle` (degrees) over `time` seconds. Blends started earlier keep running.
    void SetNewParams(const engine::Vector3& offset, float angle, float time, bool fixedUpdate);

    engine::Camera* MainCam() const;
    const engine::Vector3& InitialOffset() const { return m_InitialOffset; }
    const engine::Vector3& ActiveOffset() const { return m_UseInitialOffset ? m_InitialOffset : m_Offset; }
    // The camera position the follow glides toward.
    engine::Vector3 DesiredPosition() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void CameraFollow(float deltaTime);
    void FaceTarget();
    engine::Routine Blend(engine::Vector3 offset, float angle, float time);

    engine::Ref<engine::Camera> m_MainCam;
    engine::Vector3 m_InitialOffset{0.0f};
    engine::Vector3 m_Velocity{0.0f};
};
