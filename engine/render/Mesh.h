#pragma once
// Mesh: triangles with positions, normals and texture coordinates, and up to two blend shapes
// (other shapes of the same vertices) that renderers bend towards by weights — a block that bends
// left with shape 0 and right with shape 1.
//
// Meshes are shared, immutable once handed to renderers (std::shared_ptr<const Mesh>): the GPU
// backend uploads a mesh once per id and version. Build a new mesh (or call Touch after an edit
// made before sharing) rather than editing one that is being drawn.

#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
struct MeshVertex
{
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
};

class Mesh
{
public:
    Mesh();

    std::string name;
    std::vector<MeshVertex> vertices;
    // Triangle list. A triangle (a, b, c) faces outward along cross(c - a, b - a): clockwise seen from
    // outside in our left-handed space, which is counter-clockwise on screen.
    std::vector<uint32_t> indices;
    // Blend shapes: each holds one position and normal per vertex. A renderer's weights w0, w1
    // (0..1) draw base + w0 (shape0 - base) + w1 (shape1 - base).
    struct BlendShape
    {
        std::string name;
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
    };
    static constexpr int kMaxBlendShapes = 2;
    std::vector<BlendShape> blendShapes;

    // A simpler mesh of the same shape and bounds, drawn instead wherever this mesh's bounding
    // sphere would cover fewer than `lowDetailBelowPixels` pixels of the screen's height: far
    // away, fewer triangles look the same and cost far less (the crowd's capsule). A stand-in
    // without the same number of blend shapes is never used.
    std::shared_ptr<const Mesh> lowDetail;
    float lowDetailBelowPixels = 0.0f;
    // This mesh is the built-in capsule's shape (diameter 1, height 2 along Y): a backend may draw
    // an opaque, untextured batch of it as camera-facing quads shaded as capsules
    // (CapsuleImpostor) instead of its triangles. The crowd's far stand-in is one.
    bool capsuleImpostor = false;

    uint64_t Id() const { return m_Id; }
    uint32_t Version() const { return m_Version; }
    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }

    // Recomputes the bounds and bumps the version after the lists changed. Blend shapes whose
    // sizes do not match the vertices, and shapes past the second, are dropped with an error.
    void Touch();
    // Centre and radius of a sphere enclosing every vertex of both shapes (local space).
    const Vector3& BoundsCenter() const { return m_BoundsCenter; }
    float BoundsRadius() const { return m_BoundsRadius; }

    // Reads a Wavefront OBJ file (v, vt, vn, f with polygons of 3 or more corners; negative
    // indices allowed; everything else ignored). Returns null and sets `error` to "file:line:
    // what" on malformed input.
    static std::shared_ptr<Mesh> LoadObj(const std::string& path, std::string& error);
    static std::shared_ptr<Mesh> ParseObj(const std::string& text, const std::string& sourceName, std::string& error);

private:
    uint64_t m_Id;
    uint32_t m_Version = 0;
    Vector3 m_BoundsCenter{0.0f};
    float m_BoundsRadius = 0.0f;
};
} // namespace engine
