#pragma once
// Image: a rectangle in a colour, showing a sprite or plain (the white texture), drawn whole or
// filled to a fraction.
//
// Filled images (type Filled) show `fillAmount` (0..1) of the rectangle:
//   Horizontal  from the left or the right edge (fillOrigin: OriginHorizontal)
//   Vertical    from the bottom or the top edge (fillOrigin: OriginVertical)
//   Radial360   a sector swept around the centre from the middle of an edge (fillOrigin:
//               Origin360), clockwise or not. The sweep angle is measured in the rectangle's
//               unit square, so 0.125 clockwise from the top reaches the upper-right corner
//               whatever the aspect ratio, and 0.25 covers exactly one quadrant.
// The sprite's texture coordinates are cut with the geometry, so the picture does not stretch.

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine
{
class Sprite;

class Image final : public Graphic
{
    VARNOCK_FIELDS(Image);

public:
    enum class Type
    {
        Simple,
        Filled,
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial360,
    };
    enum class OriginHorizontal
    {
        Left,
        Right,
    };
    enum class OriginVertical
    {
        Bottom,
        Top,
    };
    enum class Origin360
    {
        Bottom,
        Right,
        Top,
        Left,
    };

    Image() = default;
    Image(const Image&) = default;

    std::shared_ptr<Sprite> sprite; // null: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f; // clamped to 0..1 when drawn; only a Filled image uses it
    bool fillClockwise = true;
    int fillOrigin = 0; // an OriginHorizontal, OriginVertical or Origin360 value, by fillMethod

    // Sizes the rectangle to the sprite's pixels (nothing without a sprite).
    void SetNativeSize();

    void PopulateMesh(UiMeshWriter& writer) override;
    float GetPreferredSize(int axis) const override;
};
} // namespace engine
