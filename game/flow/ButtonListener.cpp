#include "game/flow/ButtonListener.h"

namespace StarterKit::UI
{
ButtonListener::~ButtonListener()
{
    Unhook();
}

void ButtonListener::Awake()
{
    if (IClickSource* button = GetComponent<IClickSource>())
    {
        // The override is what runs: the event calls the virtual slot.
        button->ClickList().Add(this, &ButtonListener::OnPressed);
        m_Button = button;
    }
}

void ButtonListener::Unhook()
{
    if (IClickSource* button = m_Button.Get())
        button->ClickList().Remove(this, &ButtonListener::OnPressed);
    m_Button = nullptr;
}
} // namespace StarterKit::UI
