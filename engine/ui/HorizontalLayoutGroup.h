#pragma once
// HorizontalLayoutGroup: a LayoutGroup stacking its children left to right.

#include "engine/ui/LayoutGroup.h"

namespace engine
{
class HorizontalLayoutGroup final : public LayoutGroup
{
    VARNOCK_FIELDS(HorizontalLayoutGroup);

public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    bool isVertical() const override; // out of line: the vtable (and the registration) live in the .cpp
};
} // namespace engine
