/*
 * Keeps a renderer listed in RenderRegistry while it is enabled and holds its own look on top of a
 * shared mesh and material. OnEnable stores the scene and transform before registering.
 * SetPropertyBlock reduces named overrides to plain fields, and ResolvedColor prefers that
 * override to the material's colour.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/log/Log.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine
{
// An owned material is cloned so that editing the copy leaves the original alone; a shared one
// stays shared. The registry index is not copied, as it belongs to the other renderer's entry.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), castShadows(other.castShadows), shadowRadius(other.shadowRadius), m_Mesh(other.m_Mesh),
      m_Material(other.m_OwnsMaterial && other.m_Material ? std::make_shared<Material>(*other.m_Material)
                                                          : other.m_Material),
      m_OwnsMaterial(other.m_OwnsMaterial), m_Block(other.m_Block), m_HasColorOverride(other.m_HasColorOverride),
      m_ColorOverride(other.m_ColorOverride), m_Emission(other.m_Emission), m_BlendWeights{other.m_BlendWeights[0], other.m_BlendWeights[1]}
{
}

MeshRenderer::~MeshRenderer()
{
    RenderRegistry::Remove(RenderRegistry::Renderers(), this, m_RegistryIndex);
}

void MeshRenderer::OnEnable()
{
    m_Scene = GetScene();
    m_Transform = transform();
    RenderRegistry::Add(RenderRegistry::Renderers(), this, m_RegistryIndex);
}

void MeshRenderer::OnDisable()
{
    RenderRegistry::Remove(RenderRegistry::Renderers(), this, m_RegistryIndex);
}

Material& MeshRenderer::material()
{
    // The first call swaps the shared material for a private copy, or a default one if there was
    // none; later calls return that same copy.
    if (!m_OwnsMaterial)
    {
        m_Material = m_Material ? std::make_shared<Material>(*m_Material) : std::make_shared<Material>();
        m_OwnsMaterial = true;
    }
    return *m_Material;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    m_Block = block;
    // Resolved once here, so that preparing a frame compares no property names.
    m_HasColorOverride = block.HasProperty("_Color") || block.HasProperty("_BaseColor");
    // "_Color" wins when both names are present.
    if (m_HasColorOverride)
        m_ColorOverride = block.HasProperty("_Color") ? block.GetColor("_Color") : block.GetColor("_BaseColor");
    m_Emission = block.GetColor("_EmissionColor", Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= Mesh::kMaxBlendShapes)
    {
        Log::Error("SetBlendShapeWeight: blend shape index " + std::to_string(index) +
                       " is out of range (shapes 0 and 1)",
                   this);
        return;
    }
    // Weights run from 0 to 100, so 130 is stored as 100 and -5 as 0.
    m_BlendWeights[index] = std::clamp(weight, 0.0f, 100.0f);
}

float MeshRenderer::GetBlendShapeWeight(int index) const
{
    return index >= 0 && index < Mesh::kMaxBlendShapes ? m_BlendWeights[index] : 0.0f;
}

Color MeshRenderer::ResolvedColor() const
{
    if (m_HasColorOverride)
        return m_ColorOverride;
    return m_Material ? m_Material->color : Color{};
}
} // namespace engine
