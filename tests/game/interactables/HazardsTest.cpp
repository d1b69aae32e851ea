// The moving hazards: an object swinging on a path, a sweeper arm, shuffled places, their
// content checks and the shipped prefabs.
#include "engine/assets/Assets.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Palette.h"
#include "engine/spline/Splines.h"
#include "engine/tween/Tweens.h"
#include "game/interactables/MoveOnSpline.h"
#include "game/interactables/Sweeper.h"
#include "game/interactables/TransformShuffle.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace
{
// Moves hazards by ticking a frame loop with a physics world and checks where they stand after a
// known number of 0.02 s frames. Each test starts from time 0 and the same random seed, in a scene
// of its own made the active one. The path tests build a body on a ten-unit path, advance the
// clock and compare its x with the value worked out for that time. The sweeper tests also count
// the tweens running in the scene, so a sequence left behind or started twice shows up as a wrong
// number. Content is checked both from small JSON texts held in memory and from the content folder
// on disk.
class HazardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::Reset();
        Random::InitState(7);
        // The prefab and chunk instantiations below name no scene, yet their tweens are counted in
        // this one, so it has to be the active scene.
        Scene::SetActive(&scene);
    }
    void TearDown() override
    {
        // The physics world was built on the loop, so it goes first, while the loop and its scene
        // still exist.
        physics.reset();
        Time::Reset();
    }
    // Frames of exactly one physics step each.
    void Steps(int n)
    {
        // Fifty frames make one second of game time, which is how the tests below reckon their
        // waits.
        for (int i = 0; i < n; ++i)
            loop.Tick(0.02f);
    }
    // A straight path from (0,0,0) to (10,0,0) and a kinematic body on it.
    MoveOnSpline* Swinger(float startPosition)
    {
        GameObject* path = scene.CreateGameObject("path");
        Spline* spline = path->AddComponent<Spline>();
        spline->m_Points = {{0, 0, 0}, {10, 0, 0}};
        // The points were written straight into the field, so the path is rebuilt before the mover
        // uses it.
        spline->Rebuild();
        GameObject* object = scene.CreateGameObject("swinger");
        // Held inactive while the body and the mover are added, so that the mover wakes with its
        // path, speed and start already set.
        object->SetActive(false);
        object->AddComponent<Rigidbody>()->SetKinematic(true);
        MoveOnSpline* move = object->AddComponent<MoveOnSpline>();
        move->m_Path = spline;
        move->m_Speed = 5.0f;
        // A share of the path, not a distance: 0.5 on this path puts the body at x = 5.
        move->m_StartPosition = startPosition;
        object->SetActive(true);
        return move;
    }
    // The order of these three matters: the loop takes the scene and the physics world takes the
    // loop, so each is built after what it uses and destroyed before it.
    Scene scene{"Hazards"};
    FrameLoop loop{scene};
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(loop);
};

// The path lies along the x axis, so this one coordinate tells how far along it the body is.
float X(const MoveOnSpline* m) { return m->transform()->position().x; }
} // namespace

// With length 10 and speed 5 one way takes 2 s, and the position follows x = 5 - 5 cos(πt / 2): 0
// at 0 s, 5 at 1 s, 10 at 2 s and 0 again at 4 s.
TEST_F(HazardsTest, FromTheStartAtRestToTheEndInLengthOverSpeedSeconds)
{
    MoveOnSpline* move = Swinger(0.0f);
    Steps(1);
    EXPECT_NEAR(X(move), 0.0f, 0.005f); // at rest at the start: the cosine is flat there
    Steps(49);                          // 1 s: half the way, at full speed
    // At full speed one frame covers about 0.16, so a tolerance of 0.05 also catches a clock that
    // is one frame off.
    EXPECT_NEAR(X(move), 5.0f, 0.05f);
    Steps(50); // 2 s = length 10 / speed 5: the end
    EXPECT_NEAR(X(move), 10.0f, 1e-3f);
    EXPECT_NEAR(move->Ratio(), 1.0f, 1e-4f);
    Steps(100); // and back to the start after as long again
    EXPECT_NEAR(X(move), 0.0f, 1e-3f);
}

TEST_F(HazardsTest, TheDefaultStartIsHalfWayHeadingForTheEndFacingAcrossThePath)
{
    MoveOnSpline* move = Swinger(0.5f);
    Steps(1);
    // The first frame already carries it to about 5.16, which is why the tolerance is 0.2.
    EXPECT_NEAR(X(move), 5.0f, 0.2f);
    Steps(10);
    EXPECT_GT(X(move), 5.5f);
    // Looking along +x, then a quarter turn back about its own up: facing +z.
    EXPECT_NEAR(Angle(move->transform()->rotation(), QuaternionIdentity), 0.0f, 0.1f);
}

// Position is a function of the clock, not a sum of steps, so a pause is not made up for by
// resuming where the object stood. Had the stopped half second been left out, the last check would
// find the object near 1.58, the place for 0.52 s, instead of near 5.16, the place for 1.02 s.
TEST_F(HazardsTest, AStoppedObjectJumpsToWhereTheClockPutsItWhenMovedAgain)
{
    MoveOnSpline* move = Swinger(0.0f);
    Steps(25);
    move->Stop();
    EXPECT_FALSE(move->IsMoving());
    const float stoppedAt = X(move);
    Steps(25);
    EXPECT_EQ(X(move), stoppedAt);
    move->Move();
    Steps(1); // 1.02 s since creation, as if it had never stopped
    EXPECT_NEAR(X(move), 5.0f + 10.0f * 0.5f * std::sin(3.1415927f * 0.02f / 2.0f), 0.05f);
}

TEST_F(HazardsTest, TheSweeperSwingsOutAndBackForever)
{
    GameObject* arm = scene.CreateGameObject("arm");
    arm->SetActive(false);
    Sweeper* sweeper = arm->AddComponent<Sweeper>();
    sweeper->m_Duration = 1.0f;
    sweeper->m_Delay = 0.5f;
    sweeper->m_EndRotation = {0, 90, 0};
    // The starting yaw is set before the arm is activated because the sweeper takes its start
    // rotation from the transform; -30 reads back as 330.
    arm->transform()->SetLocalEulerAngles({0, -30, 0});
    arm->SetActive(true);
    EXPECT_NEAR(sweeper->StartRotation().y, 330.0f, 1e-3f);
    const struct
    {
        int frames;
        float yaw;
    } expected[] = {
        // 0.5 s pause, 1 s out, 0.5 s pause, 1 s back: a loop every 3 s.
        {25, -30}, {25, 30}, {25, 90}, {50, 30}, {50, -30}, {50, 90}, {50, 30}, {50, -30}, {50, 90},
    };
    // Frame counts add up from one row to the next: the checks fall at 0.5, 1, 1.5, 2.5, 3.5, 4.5,
    // 5.5, 6.5 and 7.5 s. At 1 s the arm is half way from -30 to 90, at 30, so it turns by the
    // short side and not from 330 down through 210.
    for (const auto& e : expected)
    {
        Steps(e.frames);
        EXPECT_NEAR(Angle(arm->transform()->localRotation(), Euler(0, e.yaw, 0)), 0.0f, 0.1f)
            << "at " << Time::time() << " s";
    }
}

// Arms of chunks are hidden, shown and destroyed with their chunks, level after level: none may
// leave a sequence running behind it, and none may run two.
TEST_F(HazardsTest, TheSweeperKillsItsSequenceWhenDisabledOrDestroyed)
{
    GameObject* arm = scene.CreateGameObject("arm");
    Sweeper* sweeper = arm->AddComponent<Sweeper>();
    sweeper->m_EndRotation = {0, 90, 0};
    Steps(1);
    EXPECT_EQ(Tweens::RunningCount(scene), 1);
    for (int i = 0; i < 10; ++i)
    {
        // Ten rounds of hiding and showing must end with the single sequence counted before them;
        // one that survived a hide, or a second one started on showing, would raise the count.
        arm->SetActive(false);
        Steps(3);
        EXPECT_FALSE(sweeper->SweepSequence().IsActive());
        arm->SetActive(true);
        Steps(3);
    }
    EXPECT_EQ(Tweens::RunningCount(scene), 1);

    // Ten levels, each instantiating its chunk content and destroying it at the end.
    GameObject* chunkTemplate = scene.CreateGameObject("chunk");
    // The template stays inactive, and the arms are parented to it before they get their sweepers,
    // so the template itself runs no sequence.
    chunkTemplate->SetActive(false);
    for (int i = 0; i < 3; ++i)
    {
        GameObject* part = scene.CreateGameObject("arm");
        part->transform()->SetParent(chunkTemplate->transform(), false);
        part->AddComponent<Sweeper>()->m_EndRotation = {0, 45, 0};
    }
    for (int level = 0; level < 10; ++level)
    {
        GameObject* chunk = Instantiate(chunkTemplate);
        chunk->SetActive(true);
        Steps(20);
        // One for the arm made at the top of the test, which is still active, and three for the
        // chunk's arms.
        EXPECT_EQ(Tweens::RunningCount(scene), 4) << "level " << level;
        Destroy(chunk);
        Steps(2);
        EXPECT_EQ(Tweens::RunningCount(scene), 1) << "level " << level;
    }
}

TEST_F(HazardsTest, ShufflePlacesSkipsEmptyTargetsAndKeepsRotationsUnlessAsked)
{
    for (bool rotations : {false, true})
    {
        SCOPED_TRACE(rotations);
        Transform* a = scene.CreateGameObject("A")->transform();
        Transform* b = scene.CreateGameObject("B")->transform();
        Transform* c = scene.CreateGameObject("C")->transform();
        a->SetPositionAndRotation({1, 0, 0}, Euler(0, 10, 0));
        b->SetPositionAndRotation({2, 0, 0}, Euler(0, 20, 0));
        c->SetPositionAndRotation({3, 0, 0}, Euler(0, 30, 0));
        GameObject* holder = scene.CreateGameObject("shuffle");
        holder->SetActive(false);
        TransformShuffle* shuffle = holder->AddComponent<TransformShuffle>();
        shuffle->m_ShuffleRotation = rotations;
        shuffle->m_Targets = {a, b, c};
        // The list already holds B, so destroying it leaves an entry that points at nothing, which
        // the shuffle has to pass over.
        Destroy(b->gameObject());
        Steps(1); // B is gone: an empty entry
        bool swapped = false;
        for (int i = 0; i < 20; ++i)
        {
            if (i == 0)
                holder->SetActive(true); // shuffles on enable
            else
                shuffle->Shuffle();
            const float ax = a->position().x;
            const float cx = c->position().x;
            // A and C trade places between themselves only; B's place is nobody's.
            EXPECT_TRUE((ax == 1.0f && cx == 3.0f) || (ax == 3.0f && cx == 1.0f)) << ax << " " << cx;
            // A single shuffle may leave both in place, so the swap only has to turn up once in
            // the twenty.
            swapped = swapped || ax == 3.0f;
            if (!rotations)
            {
                // A keeps its yaw of 10 and C its 30 even while they stand in each other's place.
                EXPECT_NEAR(Angle(a->rotation(), Euler(0, 10, 0)), 0.0f, 0.01f);
                EXPECT_NEAR(Angle(c->rotation(), Euler(0, 30, 0)), 0.0f, 0.01f);
            }
        }
        EXPECT_TRUE(swapped);
        // Both passes share the scene, so this pass clears its objects before the next one makes
        // its own.
        Destroy(holder);
        Destroy(a->gameObject());
        Destroy(c->gameObject());
        Steps(1);
    }
}

// One prefab that must be refused: the inside of its component list, the JSON pointer to the field
// at fault, and a piece of text the fault's message must contain.
struct BadHazard
{
    const char* components;
    const char* pointer;
    const char* problem;
};

TEST(HazardContent, DataThatCannotMoveIsRefusedAtLoad)
{
    // Each case is sound but for one thing, and the component at fault comes first in its list,
    // which is why the pointers all name component 0.
    const BadHazard cases[] = {
        {R"({"type": "Sweeper", "m_Duration": 0, "m_EndRotation": [0, 90, 0]})", "/root/components/0/m_Duration",
         "a swing of 0 s"},
        {R"({"type": "Sweeper", "m_Duration": 1, "m_Delay": -1})", "/root/components/0/m_Delay", "a negative pause"},
        {R"({"type": "MoveOnSpline", "m_Rigid": {"component": "body"}}, {"type": "Rigidbody", "id": "body"})",
         "/root/components/0/m_Path", "an object moving on no path"},
        {R"({"type": "MoveOnSpline", "m_Path": {"component": "path"}}, {"type": "Spline", "id": "path", "m_Points": [[0,0,0],[1,0,0]]})",
         "/root/components/0/m_Rigid", "without a rigid body"},
        {R"({"type": "Spline", "id": "path", "m_Points": [[0,0,0]]}, {"type": "Rigidbody"}, {"type": "MoveOnSpline", "m_Path": {"component": "path"}})",
         "/root/components/0/m_Points", "an open spline of 1 point"},
    };
    for (const BadHazard& c : cases)
    {
        SCOPED_TRACE(c.problem);
        AssetDatabase db;
        const std::string text = std::string(R"({"root": {"name": "Hazard", "components": [)") + c.components + "]}}";
        const ContentFaults faults = db.LoadFiles({{"prefabs/Hazard.json", text}});
        // Exactly one fault is wanted: a bad value must not set off further complaints. The
        // assertion also ends the test before faults[0] is read from an empty list.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults[0].ToString());
        EXPECT_EQ(faults[0].file, "prefabs/Hazard.json");
        EXPECT_EQ(faults[0].pointer, c.pointer);
        EXPECT_NE(faults[0].problem.find(c.problem), std::string::npos) << faults[0].ToString();
    }
}

TEST_F(HazardsTest, TheShippedHazardPrefabsMove)
{
    std::string paletteError;
    ASSERT_TRUE(Palette::Load("content/palette.txt", paletteError)) << paletteError;
    AssetDatabase content;
    const ContentFaults faults = content.LoadFolder("content");
    // The palette is shared state that would outlive this test, so it is emptied as soon as the
    // content is loaded.
    Palette::Clear();
    for (const ContentFault& f : faults)
        ADD_FAILURE() << f.ToString();
    GameObject* swinging = content.Instantiate("SwingingHazard");
    GameObject* sweeper = content.Instantiate("SweeperArm");
    ASSERT_TRUE(swinging && sweeper);
    Transform* swinger = swinging->transform()->Find("Swinger");
    Transform* arm = sweeper->transform()->Find("Pivot/Arm");
    ASSERT_TRUE(swinger && arm);
    // Lets both hazards get going before their reference positions are taken.
    Steps(2);
    const Vector3 swingerAt = swinger->position();
    const Vector3 armAt = arm->position();
    Steps(50);
    // The bound only asks for clear motion within a second; the actual speed is up to the prefab's
    // data.
    EXPECT_GT(glm::length(swinger->position() - swingerAt), 0.5f);
    EXPECT_GT(glm::length(arm->position() - armAt), 0.5f);
    // Two hazards but one sequence: the arm turns by a tween, while the swinging object moves
    // without one.
    EXPECT_EQ(Tweens::RunningCount(scene), 1);
}
