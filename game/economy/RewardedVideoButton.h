#pragma once
// RewardedVideoButton: a button that offers a rewarded video. While enabled it asks the publisher
// facade every CHECK_INTERVAL seconds of real time (so it goes on at time scale 0) whether a
// video can show, and mirrors the answer on the button's interactable state and, when set, on an
// animator bool. A press shows the video unless one is already requested; the facade's single
// completion call raises m_OnWatchedVideo (watched to the end) or m_OnWatchVideoFailed.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"

#include <optional>
#include <string>

namespace engine
{
class Animator;
class Button;
} // namespace engine

class RewardedVideoButton : public engine::Component
{
    VARNOCK_FIELDS(RewardedVideoButton);

public:
    static constexpr float CHECK_INTERVAL = 0.5f;

    RewardedVideoButton() = default;
    // A copy is not hooked to its button yet.
    RewardedVideoButton(const RewardedVideoButton& other);
    ~RewardedVideoButton() override;

    bool m_DisableAfterWatch = true;
    std::string m_AnimatorParameterName = "isAvailable";
    engine::Event<> m_OnWatchedVideo;
    engine::Event<> m_OnWatchVideoFailed;
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Animator> m_Animator;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    virtual void OnButtonPressed();
    virtual void OnWatchedRewardedVideo(bool success);

    bool IsRequestingVideo() const { return m_IsRequestingVideo; }

protected:
    void CheckAvailability();

private:
    void Unhook();

    float m_CheckTimeBuffer = 0.0f;
    std::optional<int> m_AnimatorParameterHash;
    bool m_IsRequestingVideo = false;
    engine::Ref<engine::Button> m_Hooked;
};
