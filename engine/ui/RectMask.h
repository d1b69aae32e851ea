#pragma once
// RectMask: clips everything below it to its own rectangle (its screen-space bounds). Graphics
// below are drawn with a clip rect and are not ray targets outside it. Masks nest by
// intersection.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine
{
class GameObject;

class RectMask final : public Component
{
    VARNOCK_FIELDS(RectMask);

public:
    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    // The mask's rectangle in screen pixels.
    UiRect ScreenClipRect() const;

    // Whether `screenPoint` lies inside every enabled RectMask above `object` (the object's own
    // mask excluded: a mask clips its children).
    static bool IsVisibleThroughMasks(const GameObject* object, Vector2 screenPoint);
};
} // namespace engine
