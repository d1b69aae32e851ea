/*
 * Describes the layout overrides under their member names. Sizes start at -1, meaning no override,
 * so a new element changes nothing until a field is set.
 */
#include "engine/ui/LayoutElement.h"

namespace engine
{
void LayoutElement::DescribeFields(TypeBuilder<LayoutElement>& t)
{
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Field("minWidth", &LayoutElement::minWidth);
    t.Field("minHeight", &LayoutElement::minHeight);
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}
VARNOCK_REGISTER_COMPONENT(LayoutElement, "LayoutElement");
} // namespace engine
