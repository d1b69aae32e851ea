#pragma once
// Graphic: the base of everything the interface draws (Image, Text). A graphic has a colour, may
// be a target of pointer rays, and writes its triangles when the draw builder asks.
//
// The colour drawn is color x tint x the alpha of the enclosing CanvasGroups. The tint belongs to
// whoever controls the graphic (a Button's press and disabled colours) so that game code setting
// `color` and a button tinting the same graphic never overwrite each other.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine
{
class RectTransform;
class UiMeshWriter;

class Graphic : public Component
{
    VARNOCK_FIELDS(Graphic);

public:
    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // When set, a press inside the rectangle hits this graphic (and is routed from its object up).
    bool raycastTarget = true;

    const Color& tint() const { return m_Tint; }
    void SetTint(const Color& tint) { m_Tint = tint; }

    RectTransform* rectTransform() const;

    // Adds the graphic's triangles in its rect units. The writer already holds the colour.
    virtual void PopulateMesh(UiMeshWriter& writer) = 0;

    // What a layout group asks of the element (canvas units; axis 0 = width, 1 = height);
    // a negative flexible size means "none".
    virtual float GetMinSize(int axis) const
    {
        (void)axis;
        return 0.0f;
    }
    virtual float GetPreferredSize(int axis) const
    {
        (void)axis;
        return 0.0f;
    }
    virtual float GetFlexibleSize(int axis) const
    {
        (void)axis;
        return -1.0f;
    }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color m_Tint{1.0f, 1.0f, 1.0f, 1.0f};
    mutable Ref<RectTransform> m_Rect; // cached: looked up once
};
} // namespace engine
