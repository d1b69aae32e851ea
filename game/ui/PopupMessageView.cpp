/*
 * Fades a message group in and out with a small state machine. Show and Hide set the wanted state
 * through StartTransition, and Update moves the opacity until the time is up. m_Visible is that
 * wanted state, already true while the fade-in still runs. OnShow and OnHide are raised as a fade
 * starts, OnTransitionFinished when one ends, in either direction.
 */
#include "game/ui/PopupMessageView.h"

#include "engine/loop/Loop.h"
#include "engine/ui/UI.h"

using namespace engine;

void PopupMessageView::DescribeFields(TypeBuilder<PopupMessageView>& t)
{
    t.Field("m_FadeInDuration", &PopupMessageView::m_FadeInDuration);
    t.Field("m_FadeOutDuration", &PopupMessageView::m_FadeOutDuration);
    t.Field("m_Group", &PopupMessageView::m_Group);
    t.Field("m_Text", &PopupMessageView::m_Text);
}
VARNOCK_REGISTER_COMPONENT(PopupMessageView, "PopupMessageView");

void PopupMessageView::Awake()
{
    Init();
}

void PopupMessageView::Init()
{
    m_Visible = false;
    if (CanvasGroup* group = m_Group.Get())
    {
        group->alpha = 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void PopupMessageView::Show()
{
    // A repeated Show neither restarts the fade nor raises OnShow again, though ShowMessage will
    // still have replaced the text.
    if (m_Visible)
        return;
    StartTransition(true);
    OnShow.Invoke();
}

void PopupMessageView::Hide()
{
    if (!m_Visible)
        return;
    StartTransition(false);
    OnHide.Invoke();
}

void PopupMessageView::StartTransition(bool visible)
{
    m_Visible = visible;
    m_StartTime = Time::time();
    m_InTransition = true;
    m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
    if (CanvasGroup* group = m_Group.Get())
    {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void PopupMessageView::Update()
{
    if (!m_InTransition)
        return;
    CanvasGroup* group = m_Group.Get();
    // After 0.075 s of a 0.3 s fade p is 0.25, giving opacity 0.25 on the way in and 0.75 on the
    // way out.
    const float p = m_Duration > 0.0f ? (Time::time() - m_StartTime) / m_Duration : 1.0f;
    if (p < 1.0f)
    {
        if (group)
            group->alpha = m_Visible ? p : 1.0f - p;
        return;
    }
    // Cleared before the event is raised, so a listener that calls Show or Hide starts a new fade
    // that nothing here cancels.
    m_InTransition = false;
    if (group)
    {
        group->alpha = m_Visible ? 1.0f : 0.0f;
        group->interactable = m_Visible;
        group->blocksRaycasts = m_Visible;
    }
    OnTransitionFinished.Invoke();
}

void PopupMessageView::ShowMessage(const std::string& _Text)
{
    if (Text* text = m_Text.Get())
        text->SetText(_Text);
    Show();
}
