#pragma once
// LayoutElement: overrides the sizes a layout group reads from an element (canvas units). A
// negative value leaves that size to the element's graphics and groups. With ignoreLayout the
// element is left out of its parent's group entirely.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
class LayoutElement final : public Component
{
    VARNOCK_FIELDS(LayoutElement);

public:
    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};
} // namespace engine
