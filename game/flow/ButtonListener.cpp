#include "game/flow/ButtonListener.h"

namespace StarterKit::UI
{
void ButtonListener::DescribeFields(engine::TypeBuilder<ButtonListener>&) {}
VARNOCK_REGISTER_COMPONENT(ButtonListener, "ButtonListener");

ButtonListener::~ButtonListener()
{
    Unhook();
}

void ButtonListener::Awake()
{
    if (engine::Button* button = GetComponent<engine::Button>())
    {
        // The event calls the virtual slot, so the override is what runs.
        button->onClick.Add(this, &ButtonListener::OnPressed);
        m_Button = button;
        return;
    }
    if (engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>())
    {
        // Trigger entries cannot be removed one by one: the entry holds the listener weakly.
        engine::Ref<ButtonListener> self(this);
        trigger->AddEntry(engine::EventTriggerType::PointerDown, [self](const engine::PointerEventData&) {
            if (ButtonListener* listener = self.Get())
                listener->OnPressed();
        });
    }
}

void ButtonListener::Unhook()
{
    if (engine::Button* button = m_Button.Get())
        button->onClick.Remove(this, &ButtonListener::OnPressed);
    m_Button = nullptr;
}
} // namespace StarterKit::UI
