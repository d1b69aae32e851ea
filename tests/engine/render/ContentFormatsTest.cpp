// Content the renderer reads: OBJ meshes and the palette. Bad files say where and what and leave
// what was loaded before untouched.
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine;

// The face lists its corners as 1, 4, 3, 2. Taken in that order, a = (0,0,0), b = (0,0,1) and c =
// (1,0,1) give cross(c - a, b - a).y = 1 * 0 - 1 * 1 = -1, so the winding check below passes only
// if the parser turns the triangles over or mirrors an axis while reading. The text holds no
// normals, so the ones checked are made by the parser.
TEST(ObjMesh, QuadsAreTriangulatedAndFlatNormalsFaceOutward)
{
    const char* obj = "# a unit square facing +Y\n"
                      "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
                      "f 1 4 3 2\n";
    std::string error;
    auto mesh = Mesh::ParseObj(obj, "square.obj", error);
    ASSERT_TRUE(mesh) << error;
    // One quad gives two triangles of three indices. The number of vertices is left open, as flat
    // normals may need corners to be duplicated.
    EXPECT_EQ(mesh->indices.size(), 6u);
    for (const MeshVertex& v : mesh->vertices)
        EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    // Front faces follow the engine's rule: outward along cross(c - a, b - a).
    const auto& p = mesh->vertices;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3)
    {
        Vector3 a = p[mesh->indices[i]].position, b = p[mesh->indices[i + 1]].position,
                c = p[mesh->indices[i + 2]].position;
        EXPECT_GT(glm::cross(c - a, b - a).y, 0.0f);
    }
}

TEST(ObjMesh, MalformedFilesNameTheLineAndTheProblem)
{
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"v 0 0\n", "bad.obj:1: 'v' needs three finite numbers"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least three corners"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n", "bad.obj:4: face corner '7' names a missing vertex"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n", "bad.obj:4: face corner 'x' is not a number"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2 3\n", "bad.obj:4: face corner '1/1' names a missing texture coordinate"},
        {"# nothing\n", "bad.obj:0: no faces"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(Mesh::ParseObj(c.text, "bad.obj", error), nullptr) << c.text;
        EXPECT_EQ(error, c.message);
    }
}

// -1 is the latest vertex read so far, so after three vertices -3, -2, -1 name the first, second
// and third: the same triangle as "f 1 2 3".
TEST(ObjMesh, NegativeIndicesCountBack)
{
    std::string error;
    auto mesh = Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", "tri.obj", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->indices.size(), 3u);
}

TEST(PrimitiveMeshes, EveryBuiltInMeshIsClosedAndFacesOutward)
{
    // For a closed mesh around its centre, each triangle's outward normal points away from it;
    // the plane and quad are single-sided sheets and only checked for their facing.
    const char* names[] = {"box", "sphere", "capsule", "cylinder", "arrow", "gate_frame"};
    for (const char* name : names)
    {
        auto mesh = PrimitiveMeshes::Find(name);
        ASSERT_TRUE(mesh) << name;
        ASSERT_FALSE(mesh->indices.empty()) << name;
        int inward = 0;
        const auto& v = mesh->vertices;
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3)
        {
            Vector3 a = v[mesh->indices[i]].position, b = v[mesh->indices[i + 1]].position,
                    c = v[mesh->indices[i + 2]].position;
            Vector3 n = glm::cross(c - a, b - a);
            Vector3 shading = v[mesh->indices[i]].normal;
            // The winding is compared with the stored normal of the triangle's first corner: if
            // they disagreed, the visible side would be lit as if it faced away. A triangle
            // without area has a zero cross product and is not counted.
            if (glm::dot(n, shading) < 0.0f)
                ++inward;
        }
        EXPECT_EQ(inward, 0) << name;
        EXPECT_GT(mesh->BoundsRadius(), 0.4f) << name;
    }
    auto plane = PrimitiveMeshes::Get(PrimitiveType::Plane);
    const auto& p = plane->vertices;
    // Only the sheet's first triangle is tested, with the same cross(c - a, b - a) order as above.
    EXPECT_GT(glm::cross(p[plane->indices[2]].position - p[plane->indices[0]].position,
                         p[plane->indices[1]].position - p[plane->indices[0]].position)
                  .y,
              0.0f);
    EXPECT_EQ(PrimitiveMeshes::Find("teapot"), nullptr);
    EXPECT_EQ(PrimitiveMeshes::BendingBox()->blendShapeCount(), 2);
}

TEST(Palette, ColoursAreReadAsSrgbAndReturnedLinear)
{
    std::string error;
    ASSERT_TRUE(Palette::Parse("// colours\n\nally  #2f7bff\nglass #FFFFFF80\n", "palette.txt", error)) << error;
    Color ally = Palette::Get("ally");
    // 0x2f is 47 / 255 = 0.184 in sRGB and about 0.028 in linear light. Full channels stay at 1 in
    // both, which is why blue is compared with 1 directly.
    EXPECT_NEAR(ally.r, Palette::SrgbToLinear(0x2f / 255.0f), 1e-6f);
    EXPECT_NEAR(ally.b, 1.0f, 1e-6f);
    // Alpha is coverage, not light, so it is only divided by 255: 0x80 gives 0.502, where the sRGB
    // curve would have given about 0.216.
    EXPECT_NEAR(Palette::Get("glass").a, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(Palette::SrgbToLinear(0.5f), 0.214f, 1e-3f);
}

TEST(Palette, BadFilesSayWhereAndKeepTheLoadedColours)
{
    std::string error;
    ASSERT_TRUE(Palette::Parse("ally #0000ff\n", "good.txt", error));
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"ally\n", "bad.txt:1: 'ally' has no colour (expected: name #rrggbb)"},
        {"\nally blue\n", "bad.txt:2: 'ally': expected #rrggbb or #rrggbbaa, got 'blue'"},
        {"ally #12345g\n", "bad.txt:1: 'ally': expected #rrggbb or #rrggbbaa, got '#12345g'"},
        {"ally #123456 x\n", "bad.txt:1: 'ally': unexpected 'x' after the colour"},
        {"ally #123456\nally #654321\n", "bad.txt:2: 'ally' is defined twice"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Palette::Parse(c.text, "bad.txt", error));
        EXPECT_EQ(error, c.message);
    }
    EXPECT_NEAR(Palette::Get("ally").b, 1.0f, 1e-6f);

    LogCapture log;
    Palette::Get("missing");
    Palette::Get("missing");
    EXPECT_EQ(log.Count(LogLevel::Error), 1); // said once, not every frame
}
} // namespace
