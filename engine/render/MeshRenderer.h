#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform.
//
// A renderer is drawn while it is on (enabled, its object active in the hierarchy) and has a mesh.
// Renderers that share a mesh, a texture and the transparent/unlit flags are drawn together in one
// instanced draw whatever their colours, so a crowd of thousands costs one draw call.

#include "engine/core/BlockPool.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

#include <memory>

namespace engine
{
class MeshRenderer final : public Component
{
    VARNOCK_FIELDS(MeshRenderer); // content fields: RenderFields.cpp

public:
    // A crowd's renderers side by side: frame preparation reads every one of them each frame.
    VARNOCK_POOLED(MeshRenderer)
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    bool ReceivesFrameCalls() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<const Mesh>& mesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { m_Mesh = std::move(mesh); }
    void SetMesh(PrimitiveType type) { m_Mesh = PrimitiveMeshes::Get(type); }

    // The shared material: editing it changes every renderer that uses it.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_Material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_Material = std::move(material); }
    // This renderer's own material: the first call copies the shared one (so later edits touch
    // only this renderer) and returns it from then on.
    Material& material();

    // Copies the block's values (see MaterialPropertyBlock for what is read); an empty block
    // removes every override.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // The block last set (empty when none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_Block; }
    bool HasPropertyBlock() const { return !m_Block.isEmpty(); }

    // Blend shape weight in [0, 100] for shape 0 or 1 (clamped). Other indices are refused with an
    // error; a weight for a shape the mesh lacks is kept and draws nothing.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    // A soft round shadow on the ground under the renderer (when its material casts shadows).
    bool castShadows = true;
    // Radius of the blob shadow in world units; 0 takes it from the mesh bounds and the scale.
    float shadowRadius = 0.0f;

    // The colour drawn: the override when a block set one, else the material's, else white.
    Color ResolvedColor() const;
    const Color& ResolvedEmission() const { return m_Emission; }
    float blendWeight01(int index) const { return m_BlendWeights[index] * 0.01f; }

    int RegistryIndex() const { return m_RegistryIndex; }

private:
    friend class RenderRegistry;
    friend class FramePreparer;
    // Cached while registered, so preparing a frame reads no other object to find them.
    const Scene* m_Scene = nullptr;
    Transform* m_Transform = nullptr;
    std::shared_ptr<const Mesh> m_Mesh;
    std::shared_ptr<Material> m_Material;
    bool m_OwnsMaterial = false;
    MaterialPropertyBlock m_Block;
    bool m_HasColorOverride = false;
    Color m_ColorOverride;
    Color m_Emission{0.0f, 0.0f, 0.0f, 0.0f};
    float m_BlendWeights[2] = {0.0f, 0.0f};
    int m_RegistryIndex = -1;
};
} // namespace engine
