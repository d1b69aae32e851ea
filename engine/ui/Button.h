#pragma once
// Button: takes the presses that hit its object (or a child without a handler of its own) and
// raises onClick when a press is released over the same button while it is interactable.
//
// A button is interactable when its own flag is set and every CanvasGroup above lets it be
// (CanvasGroup::interactable). A button that is not interactable still takes the presses that hit
// it (its graphic stays a ray target: the press does not fall through), raises nothing and shows
// the disabled colour. The target graphic is tinted with normalColor, pressedColor while a press
// it took is held over it, or disabledColor; the tint multiplies the graphic's own colour.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiTypes.h"

namespace engine
{
class Graphic;
class RectTransform;

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler
{
    VARNOCK_FIELDS(Button);

public:
    Button() = default;
    Button(const Button& other);

    enum class State
    {
        Normal,
        Pressed,
        Disabled,
    };

    // Raised on a click (release over the button that took the press) while interactable.
    Event<> onClick;
    // Raised with the button after every click of any button (interface sounds listen here).
    static inline Event<Button*> onAnyClick;

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    // The own flag and every enclosing CanvasGroup.
    bool IsInteractable() const;

    // The graphic tinted by the state; the Graphic on the same object unless set.
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    State state() const;

    void Awake() override;
    void OnDisable() override;
    // Follows changes of the enclosing groups' interactable flags.
    void Update() override;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

private:
    void ApplyTint();

    mutable Ref<RectTransform> m_Rect; // cached: looked up once
    bool m_Interactable = true;
    bool m_PointerDown = false;
    bool m_PointerInside = false;
};
} // namespace engine
