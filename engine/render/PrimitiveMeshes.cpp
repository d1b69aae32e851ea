/*
 * Builds the built-in meshes in code and hands out one shared copy of each. The Make functions
 * describe a shape as boxes, extruded outlines or profiles turned about Y, and MeshBuilder
 * converts these to vertices and indices. Its shape methods end in Triangle, which settles the
 * winding from an outward direction, so callers need not care about point order beyond going
 * around the edge. Get and Find serve meshes from function-local statics, built on first use and
 * kept until the program ends.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

namespace engine
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// Appends triangles, fixing each one's order so that it faces `outward` (see Mesh::indices).
class MeshBuilder
{
public:
    explicit MeshBuilder(const char* name) : m_Mesh(std::make_shared<Mesh>()) { m_Mesh->name = name; }

    // Returns the new vertex's index for use in Triangle. Equal positions are not merged, which
    // lets faces meeting at an edge keep their own normals.
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv = Vector2(0.0f))
    {
        m_Mesh->vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(m_Mesh->vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward)
    {
        const auto& v = m_Mesh->vertices;
        // The cross product is taken as (c - a) x (b - a). For a = (0,0,0), b = (1,0,0), c =
        // (0,1,0) it is (0,0,-1), so the order a, b, c faces -Z; for an outward of +Z the test is
        // negative and b and c are swapped.
        Vector3 n = glm::cross(v[c].position - v[a].position, v[b].position - v[a].position);
        if (glm::dot(n, outward) < 0.0f)
            std::swap(b, c);
        m_Mesh->indices.insert(m_Mesh->indices.end(), {a, b, c});
    }
    // A flat quad p0 p1 p2 p3 (in order around its edge) facing `normal`.
    void Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& normal)
    {
        // The quad gets four vertices of its own with a flat normal, and is split along the
        // diagonal from p0 to p2. The points must therefore run around the edge, not across it.
        uint32_t a = Vertex(p0, normal, {0, 0}), b = Vertex(p1, normal, {1, 0}), c = Vertex(p2, normal, {1, 1}),
                 d = Vertex(p3, normal, {0, 1});
        Triangle(a, b, c, normal);
        Triangle(a, c, d, normal);
    }
    // An axis-aligned box between lo and hi.
    void Box(const Vector3& lo, const Vector3& hi)
    {
        // Corners 0 to 3 lie at lo.z and 4 to 7 at hi.z, in the same order around. The six quads
        // turn the 8 corners into 24 vertices, which gives hard edges.
        const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                              {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        Quad(c[0], c[1], c[2], c[3], Vectors::back);
        Quad(c[5], c[4], c[7], c[6], Vectors::forward);
        Quad(c[4], c[0], c[3], c[7], Vectors::left);
        Quad(c[1], c[5], c[6], c[2], Vectors::right);
        Quad(c[3], c[2], c[6], c[7], Vectors::up);
        Quad(c[4], c[5], c[1], c[0], Vectors::down);
    }
    // A flat convex polygon in XZ (points in order), extruded from y0 to y1, with side walls.
    void ExtrudeXZ(const std::vector<Vector2>& outline, float y0, float y1, bool walls = true)
    {
        // The caps are fans around the average of the points, so the outline must be convex and
        // hold at least three points.
        Vector2 centre(0.0f);
        for (const Vector2& p : outline)
            centre += p;
        centre /= static_cast<float>(outline.size());
        for (int side = 0; side < 2; ++side)
        {
            float y = side ? y1 : y0;
            Vector3 n = side ? Vectors::up : Vectors::down;
            uint32_t mid = Vertex({centre.x, y, centre.y}, n);
            std::vector<uint32_t> ring;
            for (const Vector2& p : outline)
                ring.push_back(Vertex({p.x, y, p.y}, n));
            for (std::size_t i = 0; i < ring.size(); ++i)
                Triangle(mid, ring[i], ring[(i + 1) % ring.size()], n);
        }
        // The cylinder passes false because its side comes from Lathe with smooth normals.
        if (!walls)
            return;
        for (std::size_t i = 0; i < outline.size(); ++i)
        {
            Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
            Vector2 edge = b - a;
            // A perpendicular of the edge in XZ, flipped below if it points at the centre, so the
            // outline may run either way round. Neighbouring points must differ, or the edge has
            // no direction to normalise.
            Vector3 n = glm::normalize(Vector3(edge.y, 0.0f, -edge.x));
            if (glm::dot(Vector2(n.x, n.z), 0.5f * (a + b) - centre) < 0.0f)
                n = -n;
            Quad({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, n);
        }
    }
    // A smooth surface of revolution about Y: `profile` gives (radius, y) from bottom to top.
    void Lathe(const std::vector<Vector2>& profile, int segments)
    {
        uint32_t first = static_cast<uint32_t>(m_Mesh->vertices.size());
        const int rows = static_cast<int>(profile.size());
        for (int r = 0; r < rows; ++r)
        {
            // Normal from the profile's slope.
            Vector2 prev = profile[r > 0 ? r - 1 : r], next = profile[r + 1 < rows ? r + 1 : r];
            // The slope is taken across both neighbours, or one at the profile's ends. Turned by a
            // quarter it gives the outward normal: a vertical side has t = (0, 1) and yields (1,
            // 0).
            Vector2 t = next - prev;
            Vector2 n2 = glm::length(t) > 0.0f ? glm::normalize(Vector2(t.y, -t.x)) : Vector2(1, 0);
            if (n2.x < 0.0f || (profile[r].x == 0.0f && n2.x == 0.0f))
                n2 = -n2;
            // A point on the axis has no outward side, so its normal is straight down on the first
            // row and straight up on a later one. The test is for exactly zero, so profiles must
            // write a pole's radius as 0.
            if (profile[r].x == 0.0f)
                n2 = Vector2(0.0f, r == 0 ? -1.0f : 1.0f);
            // One vertex more than there are segments: the last repeats the first one's place with
            // u = 1, so a texture runs round without jumping back.
            for (int s = 0; s <= segments; ++s)
            {
                float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vector3 dir(std::cos(a), 0.0f, std::sin(a));
                Vector3 p = dir * profile[r].x + Vector3(0.0f, profile[r].y, 0.0f);
                Vector3 n = glm::normalize(dir * n2.x + Vector3(0.0f, n2.y, 0.0f));
                Vertex(p, n, {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
            }
        }
        const uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (int r = 0; r + 1 < rows; ++r)
            for (int s = 0; s < segments; ++s)
            {
                // a and b are neighbours on this row, c and d the ones above them. The four
                // normals summed tell Triangle which way is out.
                uint32_t a = first + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
                const auto& v = m_Mesh->vertices;
                Vector3 out = v[a].normal + v[b].normal + v[c].normal + v[d].normal;
                // On a pole row both points coincide, and the triangle along that row would have
                // no area, so it is left out.
                if (v[a].position != v[b].position)
                    Triangle(a, b, d, out);
                if (v[c].position != v[d].position)
                    Triangle(a, d, c, out);
            }
    }
    // Lathe without the texture seam and with one vertex per pole: the fewest vertices for the
    // shape, for far-away stand-ins (their u coordinate jumps from 1 back to 0 on one face).
    // `normals` gives each profile point's (outward, up) normal, so that a coarse profile can be
    // shaded as the round shape it stands for.
    void LatheWelded(const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments)
    {
        const int rows = static_cast<int>(profile.size());
        // Rows differ in length, one vertex at a pole and `segments` elsewhere, so each row's
        // first index is recorded instead of using a fixed stride.
        std::vector<uint32_t> rowStart;
        for (int r = 0; r < rows; ++r)
        {
            const Vector2 n2 = glm::normalize(normals[r]);
            const float v = static_cast<float>(r) / static_cast<float>(rows - 1);
            rowStart.push_back(static_cast<uint32_t>(m_Mesh->vertices.size()));
            if (profile[r].x == 0.0f)
            {
                Vertex({0.0f, profile[r].y, 0.0f}, {0.0f, r == 0 ? -1.0f : 1.0f, 0.0f}, {0.5f, v});
                continue;
            }
            for (int s = 0; s < segments; ++s)
            {
                float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vector3 dir(std::cos(a), 0.0f, std::sin(a));
                Vertex(dir * profile[r].x + Vector3(0.0f, profile[r].y, 0.0f),
                       glm::normalize(dir * n2.x + Vector3(0.0f, n2.y, 0.0f)), {static_cast<float>(s) / segments, v});
            }
        }
        // Past the last segment the index wraps to the row's first vertex, which closes the ring
        // without a seam. At a pole each s gives the same vertex.
        auto at = [&](int r, int s) { return profile[r].x == 0.0f ? rowStart[r] : rowStart[r] + s % segments; };
        for (int r = 0; r + 1 < rows; ++r)
            for (int s = 0; s < segments; ++s)
            {
                const uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
                const auto& v = m_Mesh->vertices;
                const Vector3 out = v[a].normal + v[b].normal + v[c].normal + v[d].normal;
                // Equal indices mean a pole, where this half of the face would collapse to a line.
                if (a != b)
                    Triangle(a, b, d, out);
                if (c != d)
                    Triangle(a, d, c, out);
            }
    }
    // Call it last, once vertices, indices and blend shapes are in place.
    std::shared_ptr<Mesh> Finish()
    {
        m_Mesh->Touch();
        return m_Mesh;
    }
    Mesh& MeshRef() { return *m_Mesh; }

private:
    std::shared_ptr<Mesh> m_Mesh;
};

std::shared_ptr<const Mesh> MakeBox()
{
    MeshBuilder b("box");
    b.Box(Vector3(-0.5f), Vector3(0.5f));
    return b.Finish();
}

std::shared_ptr<const Mesh> MakeSphere()
{
    std::vector<Vector2> profile;
    const int rows = 8;
    for (int r = 0; r <= rows; ++r)
    {
        // The angle climbs from -90 to 90 degrees, so row 4 is the equator at radius 0.5. The pole
        // radii are written as 0 because the cosine of a rounded angle would miss it slightly and
        // defeat Lathe's pole tests.
        float a = -0.5f * kPi + kPi * static_cast<float>(r) / rows;
        profile.push_back({r == 0 || r == rows ? 0.0f : 0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    MeshBuilder b("sphere");
    b.Lathe(profile, 12);
    return b.Finish();
}

// `cap`: steps from each pole to the equator.
std::shared_ptr<Mesh> MakeCapsule(int cap, int segments)
{
    // Both halves include their equator, at y = -0.5 and y = 0.5 with radius 0.5, and the band
    // between those two rows is the straight side. With `cap` 2 that makes 6 rows and a total
    // height of 2.
    std::vector<Vector2> profile;
    for (int r = 0; r <= cap; ++r)
    {
        float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / cap;
        profile.push_back({r == 0 ? 0.0f : 0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    for (int r = 0; r <= cap; ++r)
    {
        float a = 0.5f * kPi * static_cast<float>(r) / cap;
        profile.push_back({r == cap ? 0.0f : 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    MeshBuilder b("capsule");
    b.Lathe(profile, segments);
    return b.Finish();
}

std::shared_ptr<const Mesh> MakeCapsule()
{
    // Held as a mutable mesh here so that the low-detail mesh can be attached before it is handed
    // out as const.
    std::shared_ptr<Mesh> capsule = MakeCapsule(2, 8);
    // A unit of the crowd covers 10 to 30 pixels: there the smaller one looks the same.
    // 14 vertices, 24 triangles: blunt pointed ends, shaded as round ones.
    MeshBuilder low("capsule_far");
    // The far profile ends at 0.9 instead of 1. Its normals need not have unit length, since
    // LatheWelded normalises them.
    low.LatheWelded({{0.0f, -0.9f}, {0.5f, -0.45f}, {0.5f, 0.45f}, {0.0f, 0.9f}},
                    {{0.0f, -1.0f}, {1.0f, -0.25f}, {1.0f, 0.25f}, {0.0f, 1.0f}}, 6);
    // The GL backend draws it as one camera-facing quad per unit, shaded as a capsule.
    low.MeshRef().capsuleImpostor = true;
    capsule->lowDetail = low.Finish();
    capsule->lowDetailBelowPixels = 48.0f;
    return capsule;
}

std::shared_ptr<const Mesh> MakeCylinder()
{
    MeshBuilder b("cylinder");
    // Two rows are enough for a straight side. The caps below use the same 16 angles so that their
    // rims meet it, but have their own vertices, which keeps the rim a hard edge.
    b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, 16);
    std::vector<Vector2> cap;
    for (int s = 0; s < 16; ++s)
    {
        float a = 2.0f * kPi * static_cast<float>(s) / 16.0f;
        cap.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    b.ExtrudeXZ(cap, -0.5f, 0.5f, false);
    return b.Finish();
}

std::shared_ptr<const Mesh> MakePlane()
{
    MeshBuilder b("plane");
    // A single face in the XZ plane, wound to face up.
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Vectors::up);
    return b.Finish();
}

std::shared_ptr<const Mesh> MakeQuad()
{
    MeshBuilder b("quad");
    // Stands in the XY plane and faces -Z, the same direction as the box's lo.z side.
    b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vectors::back);
    return b.Finish();
}

std::shared_ptr<const Mesh> MakeArrow()
{
    MeshBuilder b("arrow");
    const float y0 = -0.05f, y1 = 0.05f;
    // Shaft from z = -0.5 (rounded tail) to 0.05, head from 0.05 to 0.5.
    b.ExtrudeXZ({{-0.15f, -0.35f}, {0.15f, -0.35f}, {0.15f, 0.05f}, {-0.15f, 0.05f}}, y0, y1);
    // Each piece is convex, as ExtrudeXZ requires; the whole arrow outline is not, so it is put
    // together from three that touch.
    b.ExtrudeXZ({{-0.3f, 0.05f}, {0.3f, 0.05f}, {0.0f, 0.5f}}, y0, y1);
    std::vector<Vector2> tail;
    for (int s = 0; s <= 8; ++s)
    {
        // Half a circle from 180 to 360 degrees around the shaft's end: step 4 is 270 degrees and
        // reaches z = -0.35 - 0.15 = -0.5.
        float a = kPi + kPi * static_cast<float>(s) / 8.0f;
        tail.push_back({0.15f * std::cos(a), -0.35f + 0.15f * std::sin(a)});
    }
    b.ExtrudeXZ(tail, y0, y1);
    return b.Finish();
}

std::shared_ptr<const Mesh> MakeGateFrame()
{
    MeshBuilder b("gate_frame");
    // t is the bars' thickness and d half their depth. The posts take the full height and the two
    // cross bars run between them from x = -0.42 to 0.42, so the boxes touch without overlapping.
    // The base stands at y = 0.
    const float t = 0.08f, d = 0.05f;
    b.Box({-0.5f, 0.0f, -d}, {-0.5f + t, 1.0f, d});
    b.Box({0.5f - t, 0.0f, -d}, {0.5f, 1.0f, d});
    b.Box({-0.5f + t, 1.0f - t, -d}, {0.5f - t, 1.0f, d});
    b.Box({-0.5f + t, 0.0f, -d}, {0.5f - t, t, d});
    return b.Finish();
}

std::shared_ptr<const Mesh> MakeBendingBox()
{
    // A tall box with several rows, so that the bend is smooth.
    MeshBuilder b("bending_box");
    const int rows = 6;
    for (int r = 0; r < rows; ++r)
    {
        // Six stacked boxes, the first from y = 0 to 1/6, give the bend a ring of corners at each
        // joint.
        float y0 = static_cast<float>(r) / rows, y1 = static_cast<float>(r + 1) / rows;
        b.Box({-0.1f, y0, -0.1f}, {0.1f, y1, 0.1f});
    }
    Mesh& m = b.MeshRef();
    for (int shape = 0; shape < 2; ++shape)
    {
        Mesh::BlendShape bend;
        bend.name = shape == 0 ? "bend_right" : "bend_left";
        const float side = shape == 0 ? 1.0f : -1.0f;
        // One entry is pushed per vertex, in vertex order, so the boxes must be complete before
        // this loop.
        for (const MeshVertex& v : m.vertices)
        {
            // Bend about the base: height h turns by up to 60 degrees towards +X (shape 0) or -X.
            float h = v.position.y, a = side * h * (kPi / 3.0f);
            float c = std::cos(a), s = std::sin(a);
            // A turn about the Z axis that stores the full bent position, not an offset. At the
            // base h is 0 and nothing moves; the middle of the top, (0, 1), turned by 60 degrees
            // lands at about (0.866, 0.5). The normal takes the same turn.
            bend.positions.push_back({v.position.x * c + h * s, -v.position.x * s + h * c, v.position.z});
            bend.normals.push_back({v.normal.x * c + v.normal.y * s, -v.normal.x * s + v.normal.y * c, v.normal.z});
        }
        m.blendShapes.push_back(std::move(bend));
    }
    return b.Finish();
}
} // namespace

namespace PrimitiveMeshes
{
std::shared_ptr<const Mesh> Get(PrimitiveType type)
{
    // The first call builds all eight meshes, and later calls share them. The list is indexed by
    // the enum's value, so its order must match PrimitiveType's.
    static const std::shared_ptr<const Mesh> meshes[] = {MakeBox(),   MakeSphere(), MakeCapsule(),   MakeCylinder(),
                                                         MakePlane(), MakeArrow(),  MakeGateFrame(), MakeQuad()};
    return meshes[static_cast<int>(type)];
}

std::shared_ptr<const Mesh> Find(const std::string& name)
{
    // The position in this list is cast to PrimitiveType, so it must keep the order of the mesh
    // list in Get. Names match exactly, including case.
    static const char* const names[] = {"box", "sphere", "capsule", "cylinder", "plane", "arrow", "gate_frame", "quad"};
    for (int i = 0; i < 8; ++i)
        if (name == names[i])
            return Get(static_cast<PrimitiveType>(i));
    // This mesh has no place in the indexed list, so its name is handled separately. An unknown
    // name gives null.
    if (name == "bending_box")
        return BendingBox();
    return nullptr;
}

std::shared_ptr<const Mesh> BendingBox()
{
    // Built apart from the others, on the first request for it, and then shared.
    static const std::shared_ptr<const Mesh> mesh = MakeBendingBox();
    return mesh;
}
} // namespace PrimitiveMeshes
} // namespace engine
