#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiTextureRegistry.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
// Texture coordinates of a point at (nx, ny) of the rectangle (0..1, y up): the sprite's top row
// is row 0 of its pixels, so v runs downwards.
Vector2 UvAt(Vector2 n) { return {n.x, 1.0f - n.y}; }

// The point where the ray from the centre at `degrees` meets the edge of the square [-1, 1]^2.
Vector2 SquareEdgePoint(float degrees)
{
    const float r = degrees * 3.14159265358979f / 180.0f;
    const Vector2 d(std::cos(r), std::sin(r));
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    Vector2 p = d / m;
    // Snap what rounding left a hair off the edge.
    p.x = std::clamp(p.x, -1.0f, 1.0f);
    p.y = std::clamp(p.y, -1.0f, 1.0f);
    return p;
}
} // namespace

void Image::SetNativeSize()
{
    if (!sprite)
        return;
    if (RectTransform* rt = rectTransform())
    {
        rt->SetSizeWithCurrentAnchors(0, static_cast<float>(sprite->width()));
        rt->SetSizeWithCurrentAnchors(1, static_cast<float>(sprite->height()));
    }
}

float Image::GetPreferredSize(int axis) const
{
    if (!sprite)
        return 0.0f;
    return static_cast<float>(axis == 0 ? sprite->width() : sprite->height());
}

void Image::PopulateMesh(UiMeshWriter& writer)
{
    const RectTransform* rt = rectTransform();
    if (!rt)
        return;
    const UiRect r = rt->rect();
    writer.SetTexture(sprite ? sprite->textureId() : UiTextureRegistry::WhiteTextureId());

    // A point of the rectangle from its normalised coordinates, and the quad between two of them.
    auto at = [&](Vector2 n) { return Vector2(r.x + n.x * r.width, r.y + n.y * r.height); };
    auto quad = [&](Vector2 n0, Vector2 n1) {
        const Vector2 uv[4] = {UvAt({n0.x, n0.y}), UvAt({n0.x, n1.y}), UvAt({n1.x, n1.y}), UvAt({n1.x, n0.y})};
        writer.AddQuad(at(n0), at(n1), uv);
    };

    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == Type::Simple || amount >= 1.0f)
    {
        quad({0.0f, 0.0f}, {1.0f, 1.0f});
        return;
    }
    if (amount <= 0.0f)
        return;

    switch (fillMethod)
    {
    case FillMethod::Horizontal:
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
            quad({1.0f - amount, 0.0f}, {1.0f, 1.0f});
        else
            quad({0.0f, 0.0f}, {amount, 1.0f});
        return;
    case FillMethod::Vertical:
        if (fillOrigin == static_cast<int>(OriginVertical::Top))
            quad({0.0f, 1.0f - amount}, {1.0f, 1.0f});
        else
            quad({0.0f, 0.0f}, {1.0f, amount});
        return;
    case FillMethod::Radial360:
    {
        // Start at the middle of the origin edge and sweep; a triangle fan from the centre over
        // the edge points, with every corner the sweep passes.
        static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // Bottom, Right, Top, Left
        const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
        const float direction = fillClockwise ? -1.0f : 1.0f;
        const float sweep = 360.0f * amount;

        float cornerSweeps[4];
        int cornerCount = 0;
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        {
            float s = std::fmod((corner - start) * direction, 360.0f);
            if (s < 0.0f)
                s += 360.0f;
            if (s > 0.0f && s < sweep)
                cornerSweeps[cornerCount++] = s;
        }
        for (int i = 1; i < cornerCount; ++i) // in sweep order (at most four)
            for (int j = i; j > 0 && cornerSweeps[j - 1] > cornerSweeps[j]; --j)
                std::swap(cornerSweeps[j - 1], cornerSweeps[j]);

        auto vertexAt = [&](Vector2 square) {
            const Vector2 n = square * 0.5f + Vector2(0.5f);
            return writer.AddVertex(at(n), UvAt(n));
        };
        const uint32_t centre = vertexAt({0.0f, 0.0f});
        uint32_t previous = vertexAt(SquareEdgePoint(start));
        for (int i = 0; i < cornerCount; ++i)
        {
            const uint32_t next = vertexAt(SquareEdgePoint(start + direction * cornerSweeps[i]));
            writer.AddTriangle(centre, previous, next);
            previous = next;
        }
        const uint32_t last = vertexAt(SquareEdgePoint(start + direction * sweep));
        writer.AddTriangle(centre, previous, last);
        return;
    }
    }
}

void Image::DescribeFields(TypeBuilder<Image>& t)
{
    t.Base<Graphic>();
    t.Field("imageType", &Image::type); // "type" names the component in content
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Validate([](const Image& image, Validation& v) {
        if (image.fillOrigin < 0 || image.fillOrigin > (image.fillMethod == Image::FillMethod::Radial360 ? 3 : 1))
            v.Fault("/fillOrigin", "fill origin " + std::to_string(image.fillOrigin) + " for this fill method",
                    "0 or 1 (Horizontal: Left, Right; Vertical: Bottom, Top), 0 to 3 for Radial360 (Bottom, Right, Top, Left)");
    });
}
VARNOCK_REGISTER_COMPONENT(Image, "Image");
VARNOCK_REGISTER_ENUM(Image::Type, {"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled});
VARNOCK_REGISTER_ENUM(Image::FillMethod, {"Horizontal", Image::FillMethod::Horizontal},
                      {"Vertical", Image::FillMethod::Vertical}, {"Radial360", Image::FillMethod::Radial360});
} // namespace engine
