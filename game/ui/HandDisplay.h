#pragma once
// HandDisplay: the tutorial hand, kept over a world target on screen (after every frame update)
// and animated on the finger: its animator bool m_HoldParameter goes true on a press and false on
// the release.
//
// m_TargetShooter points it at the level run's shooter when no target is set (a screen prefab
// cannot name a scene object); m_ShowUntilLevel, when 0 or more, hides the hand from the player
// level after it on, so the tutorial shows only on the first levels.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>

namespace engine
{
class Animator;
class Camera;
} // namespace engine

class HandDisplay : public engine::Component
{
    VARNOCK_FIELDS(HandDisplay);

public:
    engine::Ref<engine::Transform> m_TargetTransform;
    engine::Ref<engine::Transform> m_HandTr;
    engine::Vector3 m_WorldOffset{0.0f};
    engine::Vector3 m_ScreenOffset{0.0f};
    engine::Ref<engine::Animator> m_AnimatorCtrl;
    std::string m_HoldParameter = "held";
    bool m_TargetShooter = false;
    int32_t m_ShowUntilLevel = -1;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Place();
    void Animate();

    engine::Ref<engine::Camera> m_Camera;
};
