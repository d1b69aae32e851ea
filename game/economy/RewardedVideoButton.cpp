/*
 * Keeps a button and an optional animator bool in step with whether a rewarded video can show, and
 * runs the request when the button is pressed. Awake hooks the click, OnEnable and Update poll
 * availability, and a press leads through the facade's callback to the result events. A request
 * flag spans the time from press to result and blocks a second request.
 */
#include "game/economy/RewardedVideoButton.h"

#include "engine/loop/Loop.h"
#include "engine/render/Animator.h"
#include "engine/ui/UI.h"
#include "game/services/Quenby.h"

using namespace engine;

void RewardedVideoButton::DescribeFields(TypeBuilder<RewardedVideoButton>& t)
{
    t.Field("m_DisableAfterWatch", &RewardedVideoButton::m_DisableAfterWatch);
    t.Field("m_AnimatorParameterName", &RewardedVideoButton::m_AnimatorParameterName);
    t.Field("m_Button", &RewardedVideoButton::m_Button);
    t.Field("m_Animator", &RewardedVideoButton::m_Animator);
}
VARNOCK_REGISTER_COMPONENT(RewardedVideoButton, "RewardedVideoButton");

// Listeners of the two result events are not copied, and a copy starts with no pending request and
// no cached hash.
RewardedVideoButton::RewardedVideoButton(const RewardedVideoButton& other)
    : Component(other), m_DisableAfterWatch(other.m_DisableAfterWatch),
      m_AnimatorParameterName(other.m_AnimatorParameterName), m_Button(other.m_Button), m_Animator(other.m_Animator)
{
}

RewardedVideoButton::~RewardedVideoButton()
{
    Unhook();
}

void RewardedVideoButton::Awake()
{
    if (!m_Button)
        m_Button = GetComponent<Button>();
    if (Button* button = m_Button.Get())
    {
        button->onClick.Add(this, &RewardedVideoButton::OnButtonPressed);
        // Remembers the button that was really hooked, since m_Button is public and may be
        // reassigned before Unhook runs.
        m_Hooked = button;
    }
    if (!m_AnimatorParameterHash)
        m_AnimatorParameterHash = Animator::StringToHash(m_AnimatorParameterName);
}

void RewardedVideoButton::OnDestroy()
{
    Unhook();
}

// Runs from both OnDestroy and the destructor; the second call finds m_Hooked empty and does
// nothing.
void RewardedVideoButton::Unhook()
{
    if (Button* button = m_Hooked.Get())
        button->onClick.Remove(this, &RewardedVideoButton::OnButtonPressed);
    m_Hooked = nullptr;
}

void RewardedVideoButton::OnEnable()
{
    CheckAvailability();
    m_CheckTimeBuffer = CHECK_INTERVAL;
}

void RewardedVideoButton::Update()
{
    // With 0.1 s left, a 0.25 s frame brings the timer to -0.15, which causes one check and a
    // restart from 0.5; the overshoot is not carried over.
    m_CheckTimeBuffer -= Time::unscaledDeltaTime();
    if (m_CheckTimeBuffer <= 0.0f)
    {
        CheckAvailability();
        m_CheckTimeBuffer = CHECK_INTERVAL;
    }
}

void RewardedVideoButton::CheckAvailability()
{
    const bool available = Quenby::IsRewardedVideoAvailable();
    if (Button* button = m_Button.Get())
        button->SetInteractable(available);
    if (Animator* animator = m_Animator.Get())
    {
        // Covers a check that runs before Awake has filled the hash. Once cached, a later change
        // of m_AnimatorParameterName has no effect.
        if (!m_AnimatorParameterHash)
            m_AnimatorParameterHash = Animator::StringToHash(m_AnimatorParameterName);
        animator->SetBool(*m_AnimatorParameterHash, available);
    }
}

void RewardedVideoButton::OnButtonPressed()
{
    CheckAvailability();
    // Asked again because the last polled answer can be up to an interval old.
    if (m_IsRequestingVideo || !Quenby::IsRewardedVideoAvailable())
        return;
    // Set before the facade is called, so that a completion arriving during the call is not
    // overwritten and the flag left stuck at true.
    m_IsRequestingVideo = true;
    // The facade calls back once; the button may be gone by then.
    Ref<RewardedVideoButton> self(this);
    Quenby::ShowRewardedVideo([self](bool success) {
        if (RewardedVideoButton* button = self.Get())
            button->OnWatchedRewardedVideo(success);
    });
}

void RewardedVideoButton::OnWatchedRewardedVideo(bool success)
{
    if (success)
        m_OnWatchedVideo.Invoke();
    else
        m_OnWatchVideoFailed.Invoke();
    if (m_DisableAfterWatch)
        gameObject()->SetActive(false);
    // Cleared last, so a press made from a result listener is still refused.
    m_IsRequestingVideo = false;
}
