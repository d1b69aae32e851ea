#pragma once
// DebugTextPair: a key/value row for debug screens, with an optional button that copies the
// value's text to the clipboard (through the publisher services) and then raises buttonClicked.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"

#include <string>

namespace engine
{
class Text;
class Button;
} // namespace engine

namespace varnock::debug
{
class DebugTextPair : public engine::Component
{
    VARNOCK_FIELDS(DebugTextPair);

public:
    engine::Ref<engine::Text> _key;
    engine::Ref<engine::Text> _value;
    engine::Ref<engine::Button> _copyButton;
    engine::Event<> buttonClicked;

    void Start() override;
    void Refresh(const std::string& key, const std::string& value, bool displayValue);
    void OnButtonClick();
};
} // namespace varnock::debug
