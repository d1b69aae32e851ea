/*
 * Fills a key and value row and answers its copy button. Start connects the button, Refresh sets
 * the texts, and a click copies what the value label holds at that moment.
 */
#include "game/debug/DebugTextPair.h"

#include "engine/ui/UI.h"
#include "game/services/Quenby.h"

namespace varnock::debug
{
void DebugTextPair::DescribeFields(engine::TypeBuilder<DebugTextPair>& t)
{
    t.Field("_key", &DebugTextPair::_key);
    t.Field("_value", &DebugTextPair::_value);
    t.Field("_copyButton", &DebugTextPair::_copyButton);
}
VARNOCK_REGISTER_COMPONENT(DebugTextPair, "DebugTextPair");

void DebugTextPair::Start()
{
    if (engine::Button* button = _copyButton.Get())
        button->onClick.Add(this, &DebugTextPair::OnButtonClick);
}

void DebugTextPair::Refresh(const std::string& key, const std::string& value, bool displayValue)
{
    if (engine::Text* k = _key.Get())
        k->SetText(key);
    if (engine::Text* v = _value.Get())
    {
        v->SetText(value);
        // Hiding affects the display alone: the text is set first, so the copy button can still
        // copy a hidden value.
        v->gameObject()->SetActive(displayValue);
    }
}

void DebugTextPair::OnButtonClick()
{
    if (engine::Text* v = _value.Get())
        Quenby::CopyToClipboard(v->text());
    // Raised even when there is no value label and nothing was copied.
    buttonClicked.Invoke();
}
} // namespace varnock::debug
