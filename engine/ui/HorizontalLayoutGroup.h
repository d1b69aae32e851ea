#pragma once
// HorizontalLayoutGroup: a LayoutGroup stacking its children left to right.

#include "engine/ui/LayoutGroup.h"

namespace engine
{
class HorizontalLayoutGroup final : public LayoutGroup
{
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    bool isVertical() const override { return false; }
};
} // namespace engine
