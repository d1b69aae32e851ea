/*
 * Derives a button's look and its clicks from three flags: interactable, pointer down and pointer
 * inside. Pointer events and OnDisable change the flags, state() reduces them to one of three
 * states, and ApplyTint puts that state's colour on the target graphic. Nothing stores the state,
 * so Update can recompute it each time and pick up changes made in a CanvasGroup above.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
// Listeners, the cached rectangle and any press in progress are not copied: the copy starts
// unpressed and looks up its own RectTransform.
Button::Button(const Button& other)
    : Component(other), targetGraphic(other.targetGraphic), normalColor(other.normalColor),
      pressedColor(other.pressedColor), disabledColor(other.disabledColor), m_Interactable(other.m_Interactable)
{
}

void Button::Awake()
{
    RectTransform::Require(gameObject());
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::SetInteractable(bool interactable)
{
    m_Interactable = interactable;
    ApplyTint();
}

bool Button::IsInteractable() const
{
    if (!m_Interactable)
        return false;
    RectTransform* rt = m_Rect.Get();
    if (!rt)
    {
        rt = GetComponent<RectTransform>();
        m_Rect = rt;
    }
    return CanvasGroup::Evaluate(rt).interactable;
}

Button::State Button::state() const
{
    if (!IsInteractable())
        return State::Disabled;
    // Both flags are needed: dragging off a held button shows it normal, and dragging back shows
    // it pressed again, because only release or disabling clears m_PointerDown.
    if (m_PointerDown && m_PointerInside)
        return State::Pressed;
    return State::Normal;
}

void Button::ApplyTint()
{
    if (!targetGraphic && gameObject())
        targetGraphic = GetComponent<Graphic>(); // added after the button
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    switch (state())
    {
    case State::Normal: g->SetTint(normalColor); break;
    case State::Pressed: g->SetTint(pressedColor); break;
    case State::Disabled: g->SetTint(disabledColor); break;
    }
}

void Button::OnDisable()
{
    // Forgets a held press, so the button does not come back pressed when enabled again.
    m_PointerDown = false;
    m_PointerInside = false;
    ApplyTint();
}

void Button::Update() { ApplyTint(); }

void Button::OnPointerDown(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    m_PointerDown = true;
    // A press implies the pointer is inside, so the pressed tint does not depend on an earlier
    // enter event.
    m_PointerInside = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&)
{
    m_PointerDown = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&)
{
    // Checked again at the click, since the button may have been disabled after taking the press.
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
    onAnyClick.Invoke(this);
}

void Button::OnPointerEnter(const PointerEventData&)
{
    m_PointerInside = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEventData&)
{
    m_PointerInside = false;
    ApplyTint();
}

void Button::DescribeFields(TypeBuilder<Button>& t)
{
    t.Field("interactable", &Button::m_Interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("normalColor", &Button::normalColor);
    t.Field("pressedColor", &Button::pressedColor);
    t.Field("disabledColor", &Button::disabledColor);
}
VARNOCK_REGISTER_COMPONENT(Button, "Button");
} // namespace engine
