#pragma once
// Small value types shared by the interface classes.

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Types.h"

namespace engine
{
// An axis-aligned rectangle: lower-left corner (x, y) and size, y up.
struct UiRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Where content sits inside a rectangle: rows upper, middle, lower; columns left, center, right.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Horizontal fraction (0 left, 0.5 center, 1 right) and vertical fraction from the TOP (0 upper,
// 0.5 middle, 1 lower) of an anchor.
inline float AnchorColumn(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorRowFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Inner margins of a layout group, in canvas units.
struct RectOffset
{
    VARNOCK_FIELDS(RectOffset);
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Component-wise product of two colours.
inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace engine
