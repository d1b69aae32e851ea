/*
 * Registers the component with no fields beyond those of LayoutGroup; isVertical tells the base
 * which way to stack.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine
{
void VerticalLayoutGroup::DescribeFields(TypeBuilder<VerticalLayoutGroup>& t) { t.Base<LayoutGroup>(); }
bool VerticalLayoutGroup::isVertical() const { return true; }
VARNOCK_REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup");
} // namespace engine
