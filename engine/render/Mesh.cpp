/*
 * Gives meshes their ids, keeps their bounds and version current, and builds them from OBJ text.
 * LoadObj reads a file and hands the text to ParseObj, which collects positions, normals and
 * texture coordinates, turns each face corner into a vertex of its own and cuts polygons into
 * triangles. It then mirrors Z, fills in flat normals if the text used none, and ends with Touch.
 * Malformed input stops the parse at once with a null result.
 */
#include "engine/render/Mesh.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine
{
namespace
{
// Atomic, so meshes built on several threads at once still get different ids; counting starts at
// 1.
std::atomic<uint64_t> s_NextMeshId{1};
}

Mesh::Mesh() : m_Id(s_NextMeshId++) {}

void Mesh::Touch()
{
    // Bumped even when nothing else changes, since a backend tells an edited mesh from an uploaded
    // one by id and version.
    ++m_Version;
    // The index advances only past a shape that is kept, because an erase moves the next one into
    // the same slot. With three shapes of which only the first has wrong sizes, the other two
    // slide to 0 and 1 and both stay, so weights then address them by their new places.
    for (std::size_t i = 0; i < blendShapes.size();)
    {
        const BlendShape& b = blendShapes[i];
        if (i >= kMaxBlendShapes || b.positions.size() != vertices.size() || b.normals.size() != vertices.size())
        {
            Log::Error("mesh '" + name + "': blend shape '" + b.name + "' dropped (" +
                       (i >= kMaxBlendShapes ? std::string("a mesh has at most two")
                                             : "it needs one position and one normal per vertex") +
                       ")");
            // Erased only after the message is built, as b refers into this list.
            blendShapes.erase(blendShapes.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    // With no vertices there is no first position to start the box from, so the bounds collapse to
    // a point at the origin.
    if (vertices.empty())
    {
        m_BoundsCenter = Vector3(0.0f);
        m_BoundsRadius = 0.0f;
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    auto grow = [&](const Vector3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (const MeshVertex& v : vertices)
        grow(v.position);
    for (const BlendShape& b : blendShapes)
        for (const Vector3& p : b.positions)
            grow(p);
    // The centre is the middle of the box around base and blend shape positions, and the radius
    // reaches the farthest of them. Points at x = 0 and x = 4 give centre 2 and radius 2. Squared
    // distances are compared so that one square root is enough.
    m_BoundsCenter = 0.5f * (lo + hi);
    float r2 = 0.0f;
    for (const MeshVertex& v : vertices)
        r2 = std::max(r2, glm::dot(v.position - m_BoundsCenter, v.position - m_BoundsCenter));
    for (const BlendShape& b : blendShapes)
        for (const Vector3& p : b.positions)
            r2 = std::max(r2, glm::dot(p - m_BoundsCenter, p - m_BoundsCenter));
    m_BoundsRadius = std::sqrt(r2);
}

std::shared_ptr<Mesh> Mesh::LoadObj(const std::string& path, std::string& error)
{
    // Binary mode passes line endings through unchanged; ParseObj strips the carriage return
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be opened";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseObj(text.str(), path, error);
}

std::shared_ptr<Mesh> Mesh::ParseObj(const std::string& text, const std::string& sourceName, std::string& error)
{
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = sourceName;
    bool anyNormal = false;

    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = sourceName + ":" + std::to_string(lineNumber) + ": " + what;
        return nullptr;
    };
    // An OBJ index is 1-based, or negative counting back from the end of the list so far.
    auto resolve = [](long index, std::size_t count, std::size_t& out) {
        // With 8 entries, 3 gives slot 2 and -1 gives slot 7, while 9, -9 and 0 are refused. The
        // count is taken when the face is read, so a face can only name entries above it.
        long i = index > 0 ? index - 1 : static_cast<long>(count) + index;
        if (index == 0 || i < 0 || i >= static_cast<long>(count))
            return false;
        out = static_cast<std::size_t>(i);
        return true;
    };
    while (std::getline(lines, line))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#')
            continue;
        if (kind == "v" || kind == "vn")
        {
            Vector3 p;
            // One infinite or NaN coordinate makes the sum non-finite, so a single test covers all
            // three.
            if (!(words >> p.x >> p.y >> p.z) || !std::isfinite(p.x + p.y + p.z))
                return fail("'" + kind + "' needs three finite numbers");
            (kind == "v" ? positions : normals).push_back(p);
        }
        else if (kind == "vt")
        {
            Vector2 t;
            if (!(words >> t.x >> t.y))
                return fail("'vt' needs two numbers");
            uvs.push_back(t);
        }
        else if (kind == "f")
        {
            std::vector<uint32_t> corners;
            std::string corner;
            while (words >> corner)
            {
                // v, v/vt, v//vn or v/vt/vn
                long idx[3] = {0, 0, 0};
                std::size_t part = 0, start = 0;
                // Runs one step past the end so that the last part is stored like those before a
                // slash. For "5//2" the empty middle part leaves idx[1] at 0, giving 5, 0, 2.
                for (std::size_t i = 0; i <= corner.size(); ++i)
                    if (i == corner.size() || corner[i] == '/')
                    {
                        // Checked before the write below, which keeps part inside the three slots
                        // of idx.
                        if (part > 2)
                            return fail("face corner '" + corner + "' has too many parts");
                        if (i > start)
                        {
                            char* end = nullptr;
                            std::string piece = corner.substr(start, i - start);
                            idx[part] = std::strtol(piece.c_str(), &end, 10);
                            if (*end != '\0')
                                return fail("face corner '" + corner + "' is not a number");
                        }
                        ++part;
                        start = i + 1;
                    }
                MeshVertex v;
                std::size_t at = 0;
                if (!resolve(idx[0], positions.size(), at))
                    return fail("face corner '" + corner + "' names a missing vertex");
                v.position = positions[at];
                // Zero stands for a part that was left out, here and for the normal; the vertex
                // then keeps its default value.
                if (idx[1] != 0)
                {
                    if (!resolve(idx[1], uvs.size(), at))
                        return fail("face corner '" + corner + "' names a missing texture coordinate");
                    v.uv = uvs[at];
                }
                if (idx[2] != 0)
                {
                    if (!resolve(idx[2], normals.size(), at))
                        return fail("face corner '" + corner + "' names a missing normal");
                    v.normal = glm::normalize(normals[at]);
                    anyNormal = true;
                }
                // Corners are never merged, even when they name the same position, so neighbouring
                // faces can hold different normals.
                corners.push_back(static_cast<uint32_t>(mesh->vertices.size()));
                mesh->vertices.push_back(v);
            }
            if (corners.size() < 3)
                return fail("a face needs at least three corners");
            // OBJ is right-handed with counter-clockwise faces; mirroring Z into our left-handed
            // space turns them clockwise seen from outside, our front faces, in the same order.
            for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            {
                // A fan around the first corner: a quad becomes (0, 1, 2) and (0, 2, 3), which
                // suits convex polygons.
                mesh->indices.push_back(corners[0]);
                mesh->indices.push_back(corners[i]);
                mesh->indices.push_back(corners[i + 1]);
            }
        }
    }
    if (mesh->indices.empty())
    {
        lineNumber = 0;
        return fail("no faces");
    }
    // Each corner owns its vertex, so every position is mirrored exactly once. This has to precede
    // the flat normals, whose cross product expects the mirrored space.
    for (MeshVertex& v : mesh->vertices)
    {
        v.position.z = -v.position.z;
        v.normal.z = -v.normal.z;
    }
    // One normal used anywhere turns this off for the whole mesh; corners without one then keep
    // the default, pointing up.
    if (!anyNormal)
    {
        // Flat normals, one per face, for the low-poly look.
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
        {
            MeshVertex& a = mesh->vertices[mesh->indices[i]];
            MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
            MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
            Vector3 n = glm::cross(c.position - a.position, b.position - a.position);
            float len = glm::length(n);
            // A triangle without area has a zero cross product; pointing up avoids dividing by
            // zero.
            n = len > 0.0f ? n / len : Vector3(0.0f, 1.0f, 0.0f);
            a.normal = b.normal = c.normal = n;
        }
    }
    mesh->Touch();
    return mesh;
}
} // namespace engine
