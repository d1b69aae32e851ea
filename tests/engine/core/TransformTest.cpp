// Transforms: the hierarchy, world and local poses, conversions and the rotation convention.
#include "engine/core/Core.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Compares per axis so that a failure names the component. The tolerance absorbs the rounding that
// rotations bring in, where an expected 0 may come out as a tiny fraction.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

class TransformTest : public ::testing::Test
{
protected:
    Scene scene{"Test"};
    // The scene creates the object, and tests hold plain pointers that they never free. The
    // pointers are good only while the scene lives.
    Transform* Make(const char* name) { return scene.CreateGameObject(name)->transform(); }
};

TEST(RotationConvention, LeftHandedYUpZForward)
{
    struct Case
    {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vectors::forward, Vectors::right}, // yaw right turns forward to the right
        {{90, 0, 0}, Vectors::forward, Vectors::down},  // pitch down
        {{0, 0, 90}, Vectors::right, Vectors::up},      // roll
        {{0, 180, 0}, Vectors::right, Vectors::left},
    };
    for (const Case& c : cases)
        ExpectNear(Euler(c.euler) * c.in, c.out);
}

TEST(RotationConvention, EulerRoundTripsInZeroTo360)
{
    const Vector3 cases[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {80, 190, 300}};
    for (const Vector3& e : cases)
    {
        Vector3 back = ToEulerAngles(Euler(e));
        // Compares the rotations and not the angles, because several Euler triples can describe
        // the same rotation and the conversion may return another one than it was given.
        EXPECT_LT(Angle(Euler(back), Euler(e)), 1e-2f);
        for (int i = 0; i < 3; ++i)
        {
            // Zero is included and 360 is not, so a pitch of -10 degrees has to be reported as
            // 350.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(RotationConvention, LookRotationFacesTheTarget)
{
    // Normalised because a rotated forward vector has length 1 and could not match a longer one.
    Vector3 dir = glm::normalize(Vector3(1, 1, 2));
    ExpectNear(LookRotation(dir) * Vectors::forward, dir);
    // With the direction along up, the cross product of the two is zero and gives no sideways
    // axis, so this input needs a fallback.
    ExpectNear(LookRotation(Vectors::up) * Vectors::forward, Vectors::up); // parallel to up: still faces it
    // A zero vector has no direction at all. The result must be exactly the identity, not merely
    // close to it.
    EXPECT_EQ(LookRotation(Vectors::zero), QuaternionIdentity);
}

TEST_F(TransformTest, WorldPoseComposesDownTheHierarchy)
{
    Transform* parent = Make("parent");
    Transform* child = Make("child");
    child->SetParent(parent, false);
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // The local (0,0,1) is scaled to (0,0,2), turned by the 90 degree yaw to (2,0,0) and then
    // moved by (10,0,0), giving (12,0,0). Any other order of the three steps gives a different
    // point.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), Vectors::right);
    ExpectNear(child->lossyScale(), {2, 2, 2});

    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    // Directions are only rotated and keep their length under the parent's scale of 2.
    // TransformVector below does apply the scale, giving (2,0,0), and neither adds the parent's
    // position.
    ExpectNear(parent->TransformDirection(Vectors::forward), Vectors::right);
    ExpectNear(parent->InverseTransformDirection(Vectors::right), Vectors::forward);
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues)
{
    Transform* parent = Make("parent");
    parent->SetPosition({5, 0, 0});
    parent->SetRotation(Euler(0, 90, 0));
    Transform* a = Make("a");
    a->SetPosition({1, 2, 3});
    // Passing true keeps the world pose, so the local values are recomputed against the moved and
    // turned parent.
    a->SetParent(parent, true);
    ExpectNear(a->position(), {1, 2, 3});

    Transform* b = Make("b");
    b->SetLocalPosition({1, 0, 0});
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    // The local (1,0,0) is kept and reinterpreted under the parent: the yaw turns it to (0,0,-1),
    // and the parent's (5,0,0) is added.
    ExpectNear(b->position(), {5, 0, -1});
}

TEST_F(TransformTest, WorldCacheFollowsParentMoves)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* c = Make("c");
    b->SetParent(a);
    c->SetParent(b);
    c->SetLocalPosition({0, 1, 0});
    // Read once before the move, so that a cached world position which was not invalidated would
    // show up as a stale value below.
    ExpectNear(c->position(), {0, 1, 0});
    uint32_t version = c->GetWorldVersion();
    a->SetPosition({3, 0, 0});
    // Only the grandparent moved, yet c's version must differ. The test asks for a change, not for
    // a particular step.
    EXPECT_NE(c->GetWorldVersion(), version);
    ExpectNear(c->position(), {3, 1, 0});
}

TEST_F(TransformTest, ParentingIntoOwnSubtreeIsRefused)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    b->SetParent(a);
    LogCapture log;
    // b is already below a, so accepting the call would close a loop in the hierarchy. The refusal
    // leaves a as a root and logs an error.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, ChildrenKeepOrderAndFindByPath)
{
    Transform* root = Make("root");
    Transform* x = Make("x");
    Transform* y = Make("y");
    Transform* z = Make("z");
    x->SetParent(root);
    y->SetParent(root);
    z->SetParent(y);
    EXPECT_EQ(root->GetChild(0), x);
    EXPECT_EQ(root->GetChild(1), y);
    EXPECT_EQ(root->Find("y/z"), z);
    EXPECT_EQ(root->Find("nope"), nullptr);
    // Children start in the order they were parented, x then y. Moving y to the front pushes x to
    // index 1.
    y->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), y);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, InactiveParentMakesSubtreeInactiveInHierarchy)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    b->SetParent(a);
    a->gameObject()->SetActive(false);
    // A child's own flag is not touched by its parent's state. That is why detaching b below is
    // enough to make it active again, with no SetActive call.
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeInHierarchy());
    b->SetParent(nullptr);
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
}

TEST_F(TransformTest, GetComponentFamilyHonoursInactiveObjects)
{
    // Declared inside the test, so no other object can carry a component of the same type and the
    // count of 1 is exact.
    struct Marker : Component
    {
    };
    Transform* root = Make("root");
    Transform* hidden = Make("hidden");
    hidden->SetParent(root);
    hidden->gameObject()->SetActive(false);
    auto* m = hidden->gameObject()->AddComponent<Marker>();
    EXPECT_EQ(root->gameObject()->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->gameObject()->GetComponentInChildren<Marker>(true), m);
    std::vector<Marker*> all;
    root->gameObject()->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
    // The search starts at the object itself: hidden's own Transform is returned, not the root's.
    EXPECT_EQ(hidden->gameObject()->GetComponentInParent<Transform>(true), hidden);
}

TEST_F(TransformTest, FindWithTagSkipsInactiveObjects)
{
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    a->SetTag("Player");
    b->SetTag("Player");
    // The first object created is the one made inactive, so a search in creation order that
    // ignored activity would return it instead of b.
    a->SetActive(false);
    // FindWithTag takes no scene, so the fixture's scene has to be made the active one for the
    // lookup to reach it.
    Scene::SetActive(&scene);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
}
