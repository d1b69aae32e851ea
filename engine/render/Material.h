#pragma once
// Material: how a mesh's surface looks. Shared between renderers (std::shared_ptr); changing a
// material changes every renderer that uses it, so per-renderer changes go through a
// MaterialPropertyBlock instead.

#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine
{
class Material
{
public:
    Material() = default;
    explicit Material(const Color& c) : color(c) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    Color color;                                 // linear; alpha is used when `transparent`
    std::shared_ptr<const Texture2D> mainTexture; // optional, multiplies `color`
    bool transparent = false;                    // blended, drawn after opaque surfaces, back to front
    bool unlit = false;                          // ignores the light (labels, effects)
    bool castShadows = true;                     // a blob shadow under each renderer using it

    static std::shared_ptr<Material> Create(const Color& c, bool transparent = false)
    {
        auto m = std::make_shared<Material>(c);
        m->transparent = transparent;
        return m;
    }
};
} // namespace engine
