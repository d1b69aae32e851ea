#pragma once
// Building blocks the sandboxes share: a palette material and a primitive shape with a renderer.

#include "engine/core/Core.h"
#include "engine/render/Render.h"

#include <memory>

namespace varnock::devtools
{
// A new material in the palette's colour `paletteName` (named after it).
std::shared_ptr<engine::Material> Mat(const char* paletteName, bool transparent = false);

// A primitive with a renderer at a local position and scale, under `parent` when given.
engine::GameObject* Shape(engine::Scene& scene, const char* name, engine::PrimitiveType type,
                          const std::shared_ptr<engine::Material>& material, const engine::Vector3& position,
                          const engine::Vector3& scale, engine::Transform* parent = nullptr);
} // namespace varnock::devtools
