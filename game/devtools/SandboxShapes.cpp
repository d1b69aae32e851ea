/*
 * Makes coloured primitives for a scene: Mat builds a material from a palette entry, and Shape
 * gives it to a new object's renderer.
 */
#include "game/devtools/SandboxShapes.h"

namespace varnock::devtools
{
using namespace engine;

std::shared_ptr<Material> Mat(const char* paletteName, bool transparent)
{
    auto m = Material::Create(Palette::Get(paletteName), transparent);
    m->name = paletteName;
    return m;
}

GameObject* Shape(Scene& scene, const char* name, PrimitiveType type, const std::shared_ptr<Material>& material,
                  const Vector3& position, const Vector3& scale, Transform* parent)
{
    GameObject* g = scene.CreateGameObject(name);
    // Without a parent the object stays where the scene created it; with one, the position and
    // scale set below are relative to that parent.
    if (parent)
        g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalScale(scale);
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetMesh(type);
    r->SetSharedMaterial(material);
    return g;
}
} // namespace varnock::devtools
