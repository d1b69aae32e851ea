// Instanced batching: units of one mesh share one draw whatever their colours, draw calls do not
// grow with the number of units, culled and switched-off renderers are not drawn, blended
// surfaces come last from far to near.
#include "RenderFixture.h"

namespace rendertest
{
namespace
{
class BatchingTest : public RenderFixture
{
};

TEST_F(BatchingTest, DrawCallsDoNotGrowWithTheNumberOfUnits)
{
    auto blue = Material::Create({0.1f, 0.3f, 1.0f, 1.0f});
    auto red = Material::Create({1.0f, 0.1f, 0.1f, 1.0f});
    int previousCalls = -1;
    int units = 0;
    for (int target : {10, 200, 2000})
    {
        for (; units < target; ++units)
            // Far enough that every unit draws the capsule's far stand-in, whatever their number.
            Unit({0.5f * static_cast<float>(units % 20) - 5.0f, 0.0f, 60.0f + static_cast<float>(units / 20) * 0.5f},
                 units % 2 ? blue : red);
        const RenderFrame& f = Frame();
        EXPECT_EQ(f.renderersVisible, target);
        // One instanced draw for every unit and one for all their blob shadows.
        EXPECT_EQ(BatchesOf(BatchKind::Opaque), 1);
        EXPECT_EQ(f.instanceCount, static_cast<uint32_t>(target));
        EXPECT_EQ(f.shadows.discCount, static_cast<uint32_t>(target));
        EXPECT_TRUE(f.shadows.Drawn());
        if (previousCalls >= 0)
        {
            EXPECT_EQ(backend.LastDrawCalls(), previousCalls);
        }
        previousCalls = backend.LastDrawCalls();
    }
    EXPECT_EQ(previousCalls, 2);
}

TEST_F(BatchingTest, InstancesCarryEachRenderersColourAndPose)
{
    auto blue = Material::Create({0.1f, 0.3f, 1.0f, 1.0f});
    auto red = Material::Create({1.0f, 0.1f, 0.1f, 1.0f});
    Unit({-1.0f, 0.0f, 10.0f}, blue);
    Unit({2.0f, 0.0f, 10.0f}, red);
    const RenderFrame& f = Frame();
    const DrawBatch& b = f.batches.front();
    ASSERT_EQ(b.kind, BatchKind::Opaque);
    ASSERT_EQ(b.count, 2u);
    for (uint32_t i = 0; i < b.count; ++i)
    {
        const InstanceData& inst = b.instances[i];
        const float x = inst.model[3].x;
        EXPECT_TRUE(x == -1.0f || x == 2.0f);
        EXPECT_FLOAT_EQ(inst.color.x, x < 0.0f ? 0.1f : 1.0f);
    }
}

// The capsule (diameter 1, height 2) at scale 1 has a bounding sphere of radius 1: at 540 × 960
// and 60° it covers 2 * 831 / depth pixels of height, 48 at a depth of 34.6.
TEST_F(BatchingTest, FarUnitsDrawTheMeshsSimplerStandIn)
{
    auto m = Material::Create({1, 1, 1, 1});
    const std::shared_ptr<const Mesh> capsule = PrimitiveMeshes::Get(PrimitiveType::Capsule);
    ASSERT_TRUE(capsule->lowDetail);
    ASSERT_LT(capsule->lowDetail->indices.size(), capsule->indices.size());
    struct Case
    {
        float depth;
        bool standIn;
    };
    const Case cases[] = {{5.0f, false}, {33.0f, false}, {36.0f, true}, {300.0f, true}};
    MeshRenderer* unit = Unit({0.0f, 0.0f, 0.0f}, m);
    for (const Case& c : cases)
    {
        unit->transform()->SetPosition({0.0f, 0.0f, c.depth});
        const RenderFrame& f = Frame();
        ASSERT_EQ(BatchesOf(BatchKind::Opaque), 1) << c.depth;
        const DrawBatch& b = f.batches.front();
        EXPECT_EQ(b.mesh, c.standIn ? capsule->lowDetail.get() : capsule.get()) << "at depth " << c.depth;
        // The blob shadow is the same either way: sized from the renderer, not the stand-in.
        ASSERT_EQ(f.shadows.discCount, 1u);
        EXPECT_NEAR(f.shadows.discs[0].radius, 0.9f * capsule->BoundsRadius(), 1e-4f);
    }
}

TEST_F(BatchingTest, AStandInWithoutTheMeshsBlendShapesIsNotUsed)
{
    auto m = Material::Create({1, 1, 1, 1});
    const std::shared_ptr<const Mesh> bending = PrimitiveMeshes::BendingBox();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = bending->vertices;
    mesh->indices = bending->indices;
    mesh->blendShapes = bending->blendShapes;
    mesh->lowDetail = PrimitiveMeshes::Get(PrimitiveType::Box); // no blend shapes
    mesh->lowDetailBelowPixels = 1000.0f;                        // always far enough
    mesh->Touch();
    MeshRenderer* r = Unit({0.0f, 0.0f, 50.0f}, m);
    r->SetMesh(mesh);
    const RenderFrame& f = Frame();
    ASSERT_FALSE(f.batches.empty());
    EXPECT_EQ(f.batches.front().mesh, mesh.get());
}

TEST_F(BatchingTest, OpaqueBatchesAreDrawnFromTheNearestToTheFarthest)
{
    auto m = Material::Create({1, 1, 1, 1});
    m->castShadows = false;
    // Made in the order a scene is usually built: the ground first, what stands on it later.
    Unit({0, -2, 60}, m, PrimitiveType::Plane)->transform()->SetLocalScale({200, 1, 200});
    Unit({0, 0, 30}, m, PrimitiveType::Box);
    Unit({1, 0, 8}, m, PrimitiveType::Sphere);
    Unit({-1, 0, 40}, m, PrimitiveType::Sphere); // the spheres' nearest one counts
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.batches.size(), 3u);
    EXPECT_EQ(f.batches[0].mesh, PrimitiveMeshes::Get(PrimitiveType::Sphere).get());
    EXPECT_EQ(f.batches[1].mesh, PrimitiveMeshes::Get(PrimitiveType::Box).get());
    EXPECT_EQ(f.batches[2].mesh, PrimitiveMeshes::Get(PrimitiveType::Plane).get());
}

TEST_F(BatchingTest, DifferentMeshesOrTexturesGetTheirOwnBatches)
{
    auto plain = Material::Create({1, 1, 1, 1});
    auto textured = Material::Create({1, 1, 1, 1});
    textured->mainTexture = std::make_shared<Texture2D>(2, 2);
    Unit({0, 0, 10}, plain, PrimitiveType::Box);
    Unit({1, 0, 10}, plain, PrimitiveType::Box);
    Unit({2, 0, 10}, plain, PrimitiveType::Sphere);
    Unit({3, 0, 10}, textured, PrimitiveType::Box);
    Frame();
    EXPECT_EQ(BatchesOf(BatchKind::Opaque), 3);
}

TEST_F(BatchingTest, RenderersOutsideTheViewOrSwitchedOffAreNotDrawn)
{
    auto m = Material::Create({1, 1, 1, 1});
    m->castShadows = false;
    Unit({0, 0, 10}, m);                        // in front
    Unit({0, 0, -10}, m);                       // behind the camera
    Unit({500, 0, 10}, m);                      // far to the side
    Unit({0, 0, 5000}, m);                      // beyond the far plane
    MeshRenderer* disabled = Unit({0, 1, 10}, m);
    disabled->SetEnabled(false);
    MeshRenderer* hidden = Unit({0, 2, 10}, m);
    hidden->gameObject()->SetActive(false);
    MeshRenderer* destroyed = Unit({0, 3, 10}, m);
    Destroy(destroyed->gameObject());
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.renderersVisible, 1);
    EXPECT_EQ(f.renderersCulled, 3);
    EXPECT_EQ(f.instanceCount, 1u);

    // Back on: drawn again.
    disabled->SetEnabled(true);
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(Frame().renderersVisible, 3);
}

TEST_F(BatchingTest, BlendedSurfacesAreDrawnLastFromFarToNear)
{
    auto opaque = Material::Create({1, 1, 1, 1});
    auto glassA = Material::Create({0, 1, 1, 0.5f}, true);
    auto glassB = Material::Create({1, 0, 1, 0.5f}, true);
    glassB->mainTexture = std::make_shared<Texture2D>(1, 1);
    Unit({0, 0, 12}, glassA, PrimitiveType::Box);
    Unit({0, 0, 30}, glassA, PrimitiveType::Box);
    Unit({0, 0, 20}, glassA, PrimitiveType::Box);
    Unit({1, 0, 40}, glassB, PrimitiveType::Box); // the farthest batch
    Unit({0, 0, 5}, opaque, PrimitiveType::Box);
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.batches.size(), 3u);
    EXPECT_EQ(f.batches[0].kind, BatchKind::Opaque);
    ASSERT_EQ(f.batches[1].kind, BatchKind::Transparent);
    EXPECT_EQ(f.batches[1].texture, glassB->mainTexture.get());
    const DrawBatch& glass = f.batches[2];
    ASSERT_EQ(glass.count, 3u);
    EXPECT_FLOAT_EQ(glass.instances[0].model[3].z, 30.0f);
    EXPECT_FLOAT_EQ(glass.instances[1].model[3].z, 20.0f);
    EXPECT_FLOAT_EQ(glass.instances[2].model[3].z, 12.0f);
}

TEST_F(BatchingTest, BlendShapeWeightsReachTheInstanceAndAreClamped)
{
    MeshRenderer* r = Unit({0, 0, 10}, Material::Create({1, 1, 1, 1}));
    r->SetMesh(PrimitiveMeshes::BendingBox());
    r->SetBlendShapeWeight(0, 40.0f);
    r->SetBlendShapeWeight(1, 250.0f);
    {
        LogCapture log;
        r->SetBlendShapeWeight(2, 10.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range"));
    }
    const RenderFrame& f = Frame();
    EXPECT_FLOAT_EQ(f.batches[0].instances[0].blend.x, 0.4f);
    EXPECT_FLOAT_EQ(f.batches[0].instances[0].blend.y, 1.0f);
}

TEST_F(BatchingTest, NoCameraDrawsOnlyTheInterface)
{
    Unit({0, 0, 10}, Material::Create({1, 1, 1, 1}));
    camera->SetEnabled(false);
    renderer.SetUiSource([](Scene&, UiDrawData& ui) {
        ui.vertices.resize(3);
        ui.indices = {0, 1, 2};
        ui.commands.push_back({1, 0, 3, false, {}});
    });
    const RenderFrame& f = Frame();
    EXPECT_FALSE(f.hasCamera);
    EXPECT_TRUE(f.batches.empty());
    EXPECT_EQ(backend.LastDrawCalls(), 1);
}
} // namespace
} // namespace rendertest
