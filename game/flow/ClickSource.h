#pragma once
// IClickSource: what a ButtonListener hooks into. Until the interface toolkit's Button lands, any
// component with a click list counts as a button.

#include "engine/event/Event.h"

namespace StarterKit::UI
{
class IClickSource
{
public:
    virtual ~IClickSource() = default;
    // Raised once per click.
    virtual engine::Event<>& ClickList() = 0;
};
} // namespace StarterKit::UI
