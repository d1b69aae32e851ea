#pragma once
// VerticalLayoutGroup: a LayoutGroup stacking its children top to bottom.

#include "engine/ui/LayoutGroup.h"

namespace engine
{
class VerticalLayoutGroup final : public LayoutGroup
{
    VARNOCK_FIELDS(VerticalLayoutGroup);

public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    bool isVertical() const override; // out of line: the vtable (and the registration) live in the .cpp
};
} // namespace engine
