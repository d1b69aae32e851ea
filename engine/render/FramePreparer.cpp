#include "engine/render/FramePreparer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
Vector4 ToVec4(const Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

Color Scaled(const Color& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The six planes of the view frustum (inward normals), from a clip matrix.
struct Frustum
{
    Vector4 planes[6];

    explicit Frustum(const Matrix4x4& m)
    {
        Vector4 row[4];
        for (int i = 0; i < 4; ++i)
            row[i] = Vector4(m[0][i], m[1][i], m[2][i], m[3][i]);
        planes[0] = row[3] + row[0];
        planes[1] = row[3] - row[0];
        planes[2] = row[3] + row[1];
        planes[3] = row[3] - row[1];
        planes[4] = row[3] + row[2];
        planes[5] = row[3] - row[2];
        for (Vector4& p : planes)
            p /= glm::length(Vector3(p));
    }
    bool Sees(const Vector3& c, float radius) const
    {
        for (const Vector4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius)
                return false;
        return true;
    }
};

const std::shared_ptr<Material>& DefaultParticleMaterial()
{
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>();
        mat->name = "particle";
        mat->transparent = true;
        mat->unlit = true;
        mat->castShadows = false;
        mat->mainTexture = Texture2D::SoftDisc();
        return mat;
    }();
    return m;
}
} // namespace

uint32_t FramePreparer::FindBatch(const Mesh* mesh, const Texture2D* texture, BatchKind kind, bool unlit)
{
    // Neighbouring renderers usually share a batch (a crowd of one kind): try the last one first.
    auto same = [&](const DrawBatch& b) {
        return b.mesh == mesh && b.texture == texture && b.kind == kind && b.unlit == unlit;
    };
    if (m_LastBatch < m_Batches.size() && same(m_Batches[m_LastBatch]))
        return m_LastBatch;
    for (uint32_t i = 0; i < m_Batches.size(); ++i)
        if (same(m_Batches[i]))
            return m_LastBatch = i;
    DrawBatch b;
    b.mesh = mesh;
    b.texture = texture;
    b.kind = kind;
    b.unlit = unlit;
    b.sortDepth = -1e30f;
    b.nearestDepth = 1e30f;
    m_Batches.push_back(b);
    const std::size_t index = m_Batches.size() - 1;
    if (m_Instances.size() <= index)
    {
        m_Instances.resize(index + 1);
        m_Depths.resize(index + 1);
    }
    m_Instances[index].clear();
    m_Depths[index].clear();
    return m_LastBatch = static_cast<uint32_t>(index);
}

void FramePreparer::Add(uint32_t batch, const InstanceData& instance, float depth)
{
    DrawBatch& b = m_Batches[batch];
    ++b.count;
    b.sortDepth = std::max(b.sortDepth, depth);
    b.nearestDepth = std::min(b.nearestDepth, depth);
    m_Instances[batch].push_back(instance);
    m_Depths[batch].push_back(depth);
}

void FramePreparer::Prepare(const Scene& scene, const Camera* camera, int width, int height, const UiDrawData* ui,
                            RenderFrame& out)
{
    m_Batches.clear();
    m_LastBatch = 0;

    out.width = width;
    out.height = height;
    out.ui = ui;
    out.batches.clear();
    out.instanceCount = 0;
    out.renderersVisible = 0;
    out.renderersCulled = 0;
    out.particlesDrawn = 0;
    out.shadows = ShadowImage{};
    out.hasCamera = camera != nullptr;
    m_Shadows.Clear();

    // 1. The camera and the scene-wide look.
    out.lightDirection = glm::normalize(RenderSettings::lightDirection);
    out.lightColor = Scaled(RenderSettings::lightColor, RenderSettings::lightIntensity);
    out.ambientSky = RenderSettings::ambientSkyColor;
    out.ambientGround = RenderSettings::ambientGroundColor;
    out.fog = RenderSettings::fog;
    out.fogColor = RenderSettings::fogColor;
    out.fogStart = RenderSettings::fogStartDistance;
    out.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 0.001f);
    if (!camera)
        return;
    out.clearColor = camera->backgroundColor;
    out.view = camera->worldToCameraMatrix();
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    out.projection = camera->ProjectionFor(aspect);
    const Transform* camTransform = camera->transform();
    out.cameraPosition = camTransform->position();
    const Quaternion camRotation = camTransform->rotation();
    const Vector3 camForward = camRotation * Vectors::forward;
    const Vector3 camRight = camRotation * Vectors::right;
    const Vector3 camUp = camRotation * Vectors::up;
    const Frustum frustum(out.projection * out.view);
    // Pixels of screen height one world unit covers at view depth 1.
    const float pixelsPerUnitAtDepth1 = 0.5f * static_cast<float>(height) * out.projection[1][1];

    const Mesh* quad = PrimitiveMeshes::Get(PrimitiveType::Quad).get();

    // 2. Mesh renderers: cull, batch, write the instance; a blob shadow for each that casts one.
    const std::vector<MeshRenderer*>& renderers = RenderRegistry::Renderers();
    for (std::size_t i = 0; i < renderers.size(); ++i)
    {
        // A crowd's renderers and transforms are read once each per frame: fetch a few ahead.
        if (i + 8 < renderers.size())
            __builtin_prefetch(renderers[i + 8]);
        if (i + 4 < renderers.size())
            __builtin_prefetch(renderers[i + 4]->m_Transform);
        MeshRenderer* r = renderers[i];
        const Mesh* mesh = r->mesh().get();
        if (!mesh || r->m_Scene != &scene)
            continue;
        const Matrix4x4& m = r->m_Transform->localToWorldMatrix();
        const Vector3 centre = Vector3(m * Vector4(mesh->BoundsCenter(), 1.0f));
        const float sx2 = glm::dot(Vector3(m[0]), Vector3(m[0])), sy2 = glm::dot(Vector3(m[1]), Vector3(m[1])),
                    sz2 = glm::dot(Vector3(m[2]), Vector3(m[2]));
        const float radius = mesh->BoundsRadius() * std::sqrt(std::max(sx2, std::max(sy2, sz2)));
        if (!frustum.Sees(centre, radius))
        {
            ++out.renderersCulled;
            continue;
        }
        ++out.renderersVisible;
        const float depth = glm::dot(centre - out.cameraPosition, camForward);
        // Far away (few pixels high), the mesh's simpler stand-in.
        const Mesh* drawn = mesh;
        if (mesh->lowDetail && !camera->orthographic && depth > 0.0f && 2.0f * radius * pixelsPerUnitAtDepth1 < mesh->lowDetailBelowPixels * depth &&
            (mesh->blendShapeCount() == 0 || mesh->lowDetail->blendShapeCount() == mesh->blendShapeCount()))
            drawn = mesh->lowDetail.get();
        const Material* mat = r->sharedMaterial().get();
        const bool transparent = mat && mat->transparent;
        const uint32_t batch = FindBatch(drawn, mat ? mat->mainTexture.get() : nullptr,
                                         transparent ? BatchKind::Transparent : BatchKind::Opaque, mat && mat->unlit);
        InstanceData inst;
        inst.model = m;
        inst.color = ToVec4(r->ResolvedColor());
        inst.emission = ToVec4(r->ResolvedEmission());
        inst.blend = Vector4(r->blendWeight01(0), r->blendWeight01(1), 0.0f, 0.0f);
        Add(batch, inst, depth);

        if (r->castShadows && (!mat || mat->castShadows))
        {
            // A disc a little wider than the renderer's footprint, flat on the shadow plane, so
            // that it shows around the object seen from above.
            const float footprint = r->shadowRadius > 0.0f
                                        ? r->shadowRadius
                                        : 0.9f * mesh->BoundsRadius() * std::sqrt(std::max(sx2, sz2));
            m_Shadows.Add(centre.x, centre.z, footprint);
        }
    }

    // 3. Particles: one instance each, facing the camera unless the system draws meshes.
    for (ParticleSystem* ps : RenderRegistry::ParticleSystems())
    {
        if (ps->particleCount() == 0 || ps->GetScene() != &scene)
            continue;
        const Mesh* mesh = ps->mesh ? ps->mesh.get() : quad;
        const Material* mat = ps->material ? ps->material.get() : DefaultParticleMaterial().get();
        const bool transparent = mat->transparent;
        const uint32_t batch = FindBatch(mesh, mat->mainTexture.get(),
                                         transparent ? BatchKind::Transparent : BatchKind::Opaque, mat->unlit);
        const Color tint = mat->color;
        for (const Particle& p : ps->particles())
        {
            const float size = ps->SizeOf(p);
            if (!frustum.Sees(p.position, size))
                continue;
            const Color c = ps->ColorOf(p);
            InstanceData inst;
            if (ps->billboard)
                inst.model = Matrix4x4(Vector4(camRight * size, 0.0f), Vector4(camUp * size, 0.0f),
                                       Vector4(camForward * size, 0.0f), Vector4(p.position, 1.0f));
            else
                inst.model = Matrix4x4(Vector4(size, 0, 0, 0), Vector4(0, size, 0, 0), Vector4(0, 0, size, 0),
                                       Vector4(p.position, 1.0f));
            inst.color = Vector4(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
            Add(batch, inst, glm::dot(p.position - out.cameraPosition, camForward));
            ++out.particlesDrawn;
        }
    }

    // 4. The blob shadows, a little above their plane so that the ground does not hide them.
    m_Shadows.Rasterise(RenderSettings::shadowPlaneHeight + 0.01f, RenderSettings::shadowColor, out.shadows);

    // 5. Draw order: opaque batches from the one with the nearest instance to the farthest, so
    // that what stands in front hides the ground before the ground is shaded (the depth test
    // rejects a hidden pixel before its shading); then (the backend draws) the shadows, then
    // blended batches from the farthest to the nearest.
    m_Order.clear();
    for (uint32_t i = 0; i < m_Batches.size(); ++i)
        if (m_Batches[i].kind == BatchKind::Opaque)
            m_Order.push_back(i);
    std::sort(m_Order.begin(), m_Order.end(), [this](uint32_t a, uint32_t b) {
        const float da = m_Batches[a].nearestDepth, db = m_Batches[b].nearestDepth;
        return da < db || (da == db && a < b); // ties in order of first use
    });
    const std::size_t firstBlended = m_Order.size();
    for (uint32_t i = 0; i < m_Batches.size(); ++i)
        if (m_Batches[i].kind == BatchKind::Transparent)
            m_Order.push_back(i);
    std::sort(m_Order.begin() + static_cast<long>(firstBlended), m_Order.end(),
              [this](uint32_t a, uint32_t b) { return m_Batches[a].sortDepth > m_Batches[b].sortDepth; });

    // 6. Where each batch starts in the instance buffer, and blended batches from the farthest
    // instance to the nearest too.
    uint32_t offset = 0;
    for (uint32_t i : m_Order)
    {
        DrawBatch& b = m_Batches[i];
        std::vector<InstanceData>& instances = m_Instances[i];
        if (b.kind == BatchKind::Transparent && b.count > 1)
        {
            const std::vector<float>& depths = m_Depths[i];
            m_Sort.clear();
            for (uint32_t k = 0; k < b.count; ++k)
                m_Sort.push_back({depths[k], k});
            std::sort(m_Sort.begin(), m_Sort.end(),
                      [](const SortItem& x, const SortItem& y) { return x.depth > y.depth; });
            m_SortCopy.clear();
            for (const SortItem& item : m_Sort)
                m_SortCopy.push_back(instances[item.index]);
            std::copy(m_SortCopy.begin(), m_SortCopy.end(), instances.begin());
        }
        b.instances = instances.data();
        b.first = offset;
        offset += b.count;
        out.batches.push_back(b);
    }
    out.instanceCount = offset;
}
} // namespace engine
