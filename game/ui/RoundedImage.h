#pragma once
// RoundedImage: gives the Image on its object a rounded-rectangle picture of m_Radius canvas
// units, redrawn when the element's size changes. The picture is white with soft edges, so the
// Image's colour tints it; pictures of one size and radius are shared. It is drawn at most
// MAX_TEXELS across, scaled uniformly, so the corners stay round at any size.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine
{
class Sprite;
}

class RoundedImage : public engine::Component
{
    VARNOCK_FIELDS(RoundedImage);

public:
    static constexpr int MAX_TEXELS = 256;

    float m_Radius = 40.0f;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

    // The shared picture of a `width` x `height` rectangle with corners of `radius` (canvas units).
    static std::shared_ptr<engine::Sprite> Picture(float width, float height, float radius);

private:
    void Refresh();

    engine::Vector2 m_Size{-1.0f, -1.0f};
};
