/*
 * Fixes the stacking axis of LayoutGroup to the width; the fields are those of the base.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine
{
void HorizontalLayoutGroup::DescribeFields(TypeBuilder<HorizontalLayoutGroup>& t) { t.Base<LayoutGroup>(); }
bool HorizontalLayoutGroup::isVertical() const { return false; }
VARNOCK_REGISTER_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup");
} // namespace engine
