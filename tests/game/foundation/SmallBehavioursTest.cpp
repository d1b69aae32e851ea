// The small behaviours: self-removal, the circle layout, the layer and curve utilities, the
// one-shot haptic and the drag-input component.
#include "game/GameTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/foundation/DirectionControls.h"
#include "game/foundation/ScreenEdgeCollider2D.h"
#include "game/foundation/SmallBehaviours.h"
#include "game/services/Haptics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
using engine::Vector3;

// Adds nothing to the shared scene fixture; the name groups the tests that need a scene, while
// those that need none use plain TEST.
class SmallBehavioursTest : public gametest::SceneTest
{
};

TEST_F(SmallBehavioursTest, SelfDestroyRemovesItsObjectInTheFirstFrameMoreThanASecondLater)
{
    engine::GameObject* object = scene().CreateGameObject("Spark");
    object->AddComponent<SelfDestroy>();
    // The Ref is what the test asks afterwards: it reads as null once the object is gone, where
    // the raw pointer would dangle.
    engine::Ref<engine::GameObject> ref(object);
    for (int frame = 1; frame <= 60; ++frame)
        Frame(1.0f / 60.0f);
    // Sixty frames of 1/60 s bring the object to the one-second limit, where it must still exist;
    // the 61st frame takes it past.
    EXPECT_TRUE(ref.Get()) << "exactly one second is not more than one second";
    Frame(1.0f / 60.0f);
    EXPECT_FALSE(ref.Get());
}

TEST_F(SmallBehavioursTest, FourChildrenOnACircleFaceTheCentre)
{
    engine::GameObject* centre = scene().CreateGameObject("Circle");
    centre->transform()->SetPosition({0, 3, 0});
    auto* circle = centre->AddComponent<PlaceChildrenInCircle>();
    circle->m_Radius = 2.0f;
    for (int i = 0; i < 4; ++i)
        scene().CreateGameObject("child")->transform()->SetParent(centre->transform());
    // The layout is asked for by hand after the radius is set and all four children are parented,
    // so it sees the final values.
    circle->PlaceChildren();
    // Child i sits at i * 90 degrees, x by the cosine and z by the sine, around the centre at
    // height 3. With radius 2, child 1 is at (0, 3, 0 + 2).
    const Vector3 expected[] = {{2, 3, 0}, {0, 3, 2}, {-2, 3, 0}, {0, 3, -2}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Transform* child = centre->transform()->GetChild(i);
        EXPECT_NEAR(child->position().x, expected[i].x, 1e-5f);
        EXPECT_NEAR(child->position().y, expected[i].y, 1e-5f);
        EXPECT_NEAR(child->position().z, expected[i].z, 1e-5f);
        // The offset to the centre is as long as the radius, 2, so halving it gives a unit vector
        // that can be compared with forward: child 0 at (2, 3, 0) must look along (-1, 0, 0).
        const Vector3 toCentre = (Vector3(0, 3, 0) - child->position()) * 0.5f;
        EXPECT_NEAR(child->forward().x, toCentre.x, 1e-5f);
        EXPECT_NEAR(child->forward().z, toCentre.z, 1e-5f);
    }
}

TEST_F(SmallBehavioursTest, LayerMaskTest)
{
    engine::GameObject* object = scene().CreateGameObject("Layered");
    object->SetLayer(5);
    // A mask holds one bit per layer: layer 5 is 1 << 5 = 32, while 16 is the bit of layer 4. -1
    // has every bit set and so contains any layer.
    EXPECT_TRUE(LayerHelper::IsInLayerMask(*object, 32));
    EXPECT_FALSE(LayerHelper::IsInLayerMask(*object, 16));
    EXPECT_TRUE(LayerHelper::IsInLayerMask(*object, -1));
}

TEST(AnimationCurveExtensionsTest, GetMax)
{
    engine::AnimationCurve rising({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    // Steps of 0.3 sample the line at 0, 0.3, 0.6 and 0.9, which gives 0.9 at most; the expected 1
    // can come only from reading the last key as well.
    EXPECT_FLOAT_EQ(AnimationCurveExtensions::GetMax(rising, 0.3f), 1.0f) << "the last key counts";
    EXPECT_FLOAT_EQ(AnimationCurveExtensions::GetMax(rising), 1.0f);
    // A bump between keys is found by the samples; the scan starts at 0, not at the first key.
    engine::AnimationCurve bump(
        {{0.5f, 0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    // The last key is 0 here, so the 2 must come from a sample: steps of 0.25 from 0 land on the
    // peak at time 1.
    EXPECT_FLOAT_EQ(AnimationCurveExtensions::GetMax(bump, 0.25f), 2.0f);
    // A step that is not positive cannot walk the curve: 0 and the last key only.
    for (float step : {0.0f, -0.1f, NAN})
    {
        SCOPED_TRACE(step);
        // The peak of 2 is missed and the last key gives 0, whereas the rising curve still gets 1
        // from its last key. NAN is in the list because every ordered comparison with it is false,
        // so a check written as step <= 0 would let it through.
        EXPECT_FLOAT_EQ(AnimationCurveExtensions::GetMax(bump, step), 0.0f);
        EXPECT_FLOAT_EQ(AnimationCurveExtensions::GetMax(rising, step), 1.0f);
    }
}

TEST(NoiseTest, APointOnTheGroundPlaneWithinOneOfTheOrigin)
{
    // The sample position is a static shared by the whole process, so it is set to a known value
    // to keep the result independent of earlier tests.
    Noise::s_CurrentValue = 0;
    const Vector3 a = Noise::GetNextPerlinPosOnPlane();
    EXPECT_EQ(a.y, 0.0f);
    EXPECT_LE(std::fabs(a.x), 1.0f);
    EXPECT_LE(std::fabs(a.z), 1.0f);
    EXPECT_EQ(Noise::GetNextPerlinPosOnPlane(), a) << "nothing advances the sample position";
}

TEST_F(SmallBehavioursTest, SingleHapticPlaysItsKindOnce)
{
    StarterKit::RecordingHapticsBackend backend;
    backend.m_LogRequests = false;
    engine::Haptics::SetBackend(&backend);
    auto* haptic = scene().CreateGameObject("Button")->AddComponent<SingleHaptic>();
    haptic->m_HapticType = engine::HapticTypes::HeavyImpact;
    haptic->PlayHaptic();
    // The backend is a local that Haptics holds by pointer, so it is detached before the function
    // ends. This comes before the ASSERT, which returns at once on failure and would skip it.
    engine::Haptics::SetBackend(nullptr);
    ASSERT_EQ(backend.Requests().size(), 1u);
    EXPECT_EQ(backend.Requests()[0], engine::HapticTypes::HeavyImpact);
}

TEST(LargeHeaderAttributeTest, CarriesItsHeaders)
{
    const LargeHeaderAttribute a("sub", "Header");
    EXPECT_EQ(a.subHeader, "sub");
    EXPECT_EQ(a.header, "Header");
}

// Writes each callback as a word with a trailing space into one string, so a single comparison
// checks which calls came, how often and in what order.
class Receiver : public engine::Component, public IDirectionControlsReceiver
{
public:
    std::string calls;
    void OnTouchDown() override { calls += "down "; }
    void OnDrag(engine::Vector2 d) override
    {
        // Rounding to whole numbers keeps small float errors out of the text: 9.9999 is written as
        // 10.
        calls += "drag(" + std::to_string(int(std::lround(d.x))) + "," +
                 std::to_string(int(std::lround(d.y))) + ") ";
    }
    void OnTouchUp() override { calls += "up "; }
};

// Input and screen size are static engine state, so SetUp puts both in a known condition for every
// test. The tests then feed pointer events frame by frame and read the receiver's string.
class DirectionControlsTest : public gametest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::GameObject* object = scene().CreateGameObject("Controls");
        // Receiver and controls share one object, and nothing here connects them by hand; the
        // receiver is added first so that it is already present when the controls arrive.
        receiver = object->AddComponent<Receiver>();
        controls = object->AddComponent<DirectionControls>();
    }
    void TearDown() override
    {
        // A pointer still held when a test ends must not reach the next one.
        engine::Input::Reset();
        SceneTest::TearDown();
    }
    void Pointer(const char* what, float x, float y)
    {
        // One call is one whole frame: input is opened, the event is fed, then Frame runs the
        // components that react to it. A word other than down, move or up gives a frame without an
        // event.
        engine::Input::BeginFrame();
        const std::string w = what;
        if (w == "down")
            engine::Input::PointerDown({x, y});
        else if (w == "move")
            engine::Input::PointerMove({x, y});
        else if (w == "up")
            engine::Input::PointerUp({x, y});
        Frame();
    }
    Receiver* receiver = nullptr;
    DirectionControls* controls = nullptr;
};

TEST_F(DirectionControlsTest, ADragOfATenthOfTheWidthIsAStepOfTen)
{
    Pointer("down", 100, 500);
    // 208 - 100 = 108 pixels, a tenth of the 1080 wide screen, reported as 10: drags are measured
    // in hundredths of the width. The release at the same place adds no further drag.
    Pointer("move", 208, 500);
    Pointer("up", 208, 500);
    EXPECT_EQ(receiver->calls, "down drag(10,0) up ");
}

TEST_F(DirectionControlsTest, APressMadeWhileInputIsIgnoredIsNeverDraggedOrReleased)
{
    Frame(); // a moment after start-up
    controls->OnApplicationFocus(true);
    Pointer("down", 100, 500); // ignored: within a second of the focus change
    EXPECT_EQ(receiver->calls, "");
    // The real clock passes the second while the press is held.
    for (int i = 0; i < 70; ++i)
        Pointer("move", 100.0f + static_cast<float>(i), 500);
    // The release is far from the last move, so a press that had been picked up late would show
    // here as a drag or an up.
    Pointer("up", 300, 500);
    EXPECT_EQ(receiver->calls, "") << "no drag or release for a press it never reported";
    // The ignored press must leave nothing behind: a fresh press after the second has passed is
    // reported as usual.
    Pointer("down", 100, 500);
    Pointer("up", 100, 500);
    EXPECT_EQ(receiver->calls, "down up ");
}

TEST_F(DirectionControlsTest, APressBegunOutsideTheTouchZoneIsNeverFollowed)
{
    controls->filterTouchByPosition = true;
    controls->viewportRect = {0.0f, 0.0f, 0.5f, 1.0f}; // the left half
    // SetUp added the component with default values, so Awake is called by hand once the two zone
    // fields are set.
    controls->Awake();
    // The zone ends at 540 of 1080 pixels: 800 lies outside, the later 400 and 300 inside. Where
    // the press began decides, not where it moves.
    Pointer("down", 800, 500); // the right half
    Pointer("move", 400, 500); // into the zone, still held
    Pointer("move", 300, 500);
    Pointer("up", 300, 500);
    EXPECT_EQ(receiver->calls, "");
}
} // namespace

// The screen-edge walls, from content as a designer places them: an orthographic camera of size 5
// with the walls beside it, on screens of two shapes.
namespace
{
class ScreenEdgeCollider2DTest : public gametest::SceneTest
{
protected:
    // The screen size outlives the scene, so each test hands back 540 by 960 whatever shape it
    // chose.
    void TearDown() override
    {
        engine::Screen::SetSize(540, 960);
        gametest::SceneTest::TearDown();
    }
    // Splices the given camera component into a one-object scene, so camera and collider sit on
    // the same object, then loads and builds it. The result is null if the scene has no such
    // collider, which callers check first.
    ScreenEdgeCollider2D* Build(const char* camera)
    {
        const engine::ContentFaults faults = m_Content.LoadFiles(
            {{"scenes/Edges.json",
              std::string(R"({"objects": [{"name": "Camera", "components": [)") + camera +
                  R"(, {"type": "ScreenEdgeCollider2D", "layer": "UI"}]}]})"}});
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front().ToString());
        EXPECT_TRUE(m_Content.BuildScene("Edges", scene()).empty());
        return scene().FindObjectOfType<ScreenEdgeCollider2D>();
    }
    engine::AssetDatabase m_Content;
};

void ExpectWall(const engine::GameObject* wall, Vector3 position, Vector3 scale)
{
    // A failed ASSERT leaves this helper only; the calling test goes on with its next wall.
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->GetName(), "Wall");
    EXPECT_EQ(wall->layer(), 5) << "the layer named UI";
    EXPECT_EQ(wall->transform()->parent(), nullptr) << "at the top of the scene";
    ASSERT_TRUE(wall->GetComponent<engine::BoxCollider>());
    // The box stays at size 1, so the wall's extent comes from the transform's scale alone.
    EXPECT_EQ(wall->GetComponent<engine::BoxCollider>()->size(), Vector3(1.0f));
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(wall->transform()->position()[axis], position[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(wall->transform()->localScale()[axis], scale[axis], 1e-5f) << "axis " << axis;
    }
}

TEST_F(ScreenEdgeCollider2DTest, WallsLieJustOutsideTheViewAndFollowTheScreen)
{
    // Orthographic size is half the view height: h = 2 * 5 = 10, and w = 10 * 1000 / 2000 = 5.
    engine::Screen::SetSize(1000, 2000);
    ScreenEdgeCollider2D* edges =
        Build(R"({"type": "Camera", "orthographic": true, "orthographicSize": 5})");
    ASSERT_TRUE(edges);
    // h = 10, w = 5.
    ExpectWall(edges->topWall(), {0, 5.5f, 0}, {5, 1, 1});
    // Walls are one unit thick and touch the view from outside, so a centre lies half a unit past
    // the edge: 5 + 0.5 = 5.5 above and below, 2.5 + 0.5 = 3 at the sides.
    ExpectWall(edges->bottomWall(), {0, -5.5f, 0}, {5, 1, 1});
    ExpectWall(edges->leftWall(), {-3, 0, 0}, {1, 10, 1});
    ExpectWall(edges->rightWall(), {3, 0, 0}, {1, 10, 1});

    // The phone turned: h = 10, w = 20, placed again by the end of the frame.
    engine::Screen::SetSize(2000, 1000);
    Frame();
    ExpectWall(edges->topWall(), {0, 5.5f, 0}, {20, 1, 1});
    ExpectWall(edges->bottomWall(), {0, -5.5f, 0}, {20, 1, 1});
    // Half the new width plus half the thickness: 10 + 0.5 = 10.5.
    ExpectWall(edges->leftWall(), {-10.5f, 0, 0}, {1, 10, 1});
    ExpectWall(edges->rightWall(), {10.5f, 0, 0}, {1, 10, 1});
}

TEST_F(ScreenEdgeCollider2DTest, APerspectiveCameraLeavesTheWallsUnplacedWithAnError)
{
    // The capture has to exist before Build, because the error is already logged by the time Build
    // returns.
    engine::LogCapture log;
    engine::Screen::SetSize(1000, 2000);
    ScreenEdgeCollider2D* edges = Build(R"({"type": "Camera"})");
    ASSERT_TRUE(edges);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "only an orthographic camera"));
    // The walls are still created, but keep the position and scale of a fresh transform.
    ExpectWall(edges->topWall(), {0, 0, 0}, {1, 1, 1});
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "said once, not every frame";
}
} // namespace
