/*
 * Keeps a hand graphic at the screen position of a world target and passes mouse presses on to an
 * animator bool. Start resolves the camera and, if asked to, takes the shooter as target;
 * LateUpdate then places the hand and feeds the animator. Without a target, hand or camera the
 * placing is skipped, but the animator still gets its presses.
 */
#include "game/ui/HandDisplay.h"

#include "engine/log/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/crowd/Player.h"
#include "game/flow/Progression.h"
#include "game/ui/HudSources.h"

using namespace engine;

void HandDisplay::DescribeFields(TypeBuilder<HandDisplay>& t)
{
    t.Field("m_TargetTransform", &HandDisplay::m_TargetTransform);
    t.Field("m_HandTr", &HandDisplay::m_HandTr);
    t.Field("m_WorldOffset", &HandDisplay::m_WorldOffset);
    t.Field("m_ScreenOffset", &HandDisplay::m_ScreenOffset);
    t.Field("m_AnimatorCtrl", &HandDisplay::m_AnimatorCtrl);
    t.Field("m_HoldParameter", &HandDisplay::m_HoldParameter);
    t.Field("m_TargetShooter", &HandDisplay::m_TargetShooter);
    t.Field("m_ShowUntilLevel", &HandDisplay::m_ShowUntilLevel);
}
VARNOCK_REGISTER_COMPONENT(HandDisplay, "HandDisplay");

void HandDisplay::OnEnable()
{
    // Level ids count from 0, so a limit of 1 shows the hand for ids 0 and 1 and hides it from id
    // 2 on. A hand that is this component's own object is left alone, as switching it off would
    // take this component with it.
    if (m_ShowUntilLevel >= 0)
        if (Transform* hand = m_HandTr.Get(); hand && hand != transform())
            hand->gameObject()->SetActive(StarterKit::Progression::PlayerLevelId() <= m_ShowUntilLevel);
}

// 1.
void HandDisplay::Start()
{
    if (MainCamera* follow = MainCamera::Instance())
        m_Camera = follow->MainCam();
    if (!m_Camera)
        m_Camera = Camera::main();
    // A target set beforehand wins over the shooter.
    if (!m_TargetTransform && m_TargetShooter)
        if (Player* shooter = HudSources::Shooter())
            m_TargetTransform = shooter->transform();
    Place();
    if (!m_TargetTransform)
        Log::Warning("The target for hand display is not set !", gameObject());
}

// 2.
void HandDisplay::LateUpdate()
{
    Place();
    Animate();
}

// 3.
void HandDisplay::Place()
{
    Transform* target = m_TargetTransform.Get();
    Transform* hand = m_HandTr.Get();
    Camera* camera = m_Camera.Get();
    if (!target || !hand || !camera)
        return;
    // m_WorldOffset is added before the projection, in world units; m_ScreenOffset after it, so
    // its size on screen does not depend on the camera.
    const Vector3 screen = camera->WorldToScreenPoint(target->position() + m_WorldOffset) + m_ScreenOffset;
    hand->SetPosition({screen.x, screen.y, 0.0f});
}

// 4.
void HandDisplay::Animate()
{
    Animator* animator = m_AnimatorCtrl.Get();
    if (!animator)
        return;
    if (Input::GetMouseButtonDown(0))
        animator->SetBool(m_HoldParameter, true);
    else if (Input::GetMouseButtonUp(0))
        animator->SetBool(m_HoldParameter, false);
}
