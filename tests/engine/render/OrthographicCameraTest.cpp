// An orthographic camera: a parallel view orthographicSize units from its centre to the top edge,
// the same at every depth, and drawing culls by that box.
#include "RenderFixture.h"

namespace
{
using namespace rendertest;

class OrthographicCameraTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f; // 540 × 960: 2.8125 units from the centre to the side
    }
};

TEST_F(OrthographicCameraTest, EdgesAreAtTheSizeAtEveryDepth)
{
    for (float depth : {1.0f, 10.0f, 500.0f})
    {
        SCOPED_TRACE(depth);
        const Vector3 top = camera->WorldToScreenPoint({0.0f, 5.0f, depth});
        EXPECT_NEAR(top.y, 960.0f, 1e-2f);
        EXPECT_NEAR(top.x, 270.0f, 1e-2f);
        EXPECT_NEAR(top.z, depth, 1e-3f);
        EXPECT_NEAR(camera->WorldToScreenPoint({-2.8125f, 0.0f, depth}).x, 0.0f, 1e-2f);
    }
    // Every ray leaves the screen straight ahead, from its own point.
    const Ray ray = camera->ScreenPointToRay({540.0f, 960.0f});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(ray.origin.x, 2.8125f, 1e-3f);
    EXPECT_NEAR(ray.origin.y, 5.0f, 1e-3f);
}

TEST_F(OrthographicCameraTest, DrawingCullsByTheViewBox)
{
    auto material = Material::Create(Color{1.0f, 1.0f, 1.0f, 1.0f});
    Unit({0.0f, 0.0f, 200.0f}, material);  // far, still in the box
    Unit({2.5f, 0.0f, 2.0f}, material);    // near and to the side: outside a perspective view, inside this box
    Unit({6.0f, 0.0f, 10.0f}, material);   // beyond the side
    Unit({0.0f, -8.0f, 10.0f}, material);  // below the bottom
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.renderersVisible, 2);
    EXPECT_EQ(f.renderersCulled, 2);
}
} // namespace
