#pragma once
// VerticalLayoutGroup: a LayoutGroup stacking its children top to bottom.

#include "engine/ui/LayoutGroup.h"

namespace engine
{
class VerticalLayoutGroup final : public LayoutGroup
{
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    bool isVertical() const override { return true; }
};
} // namespace engine
