// The level sandbox, headless: the game scene's generator lays out the level of a player level from
// the shipped data, the arenas are finished in turn (opened and sunk) while the carrier rides along
// the path, and the camera sees every arena.
#include "game/GameTestSupport.h"

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "game/devtools/LevelSandbox.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"
#include "game/level/Platform.h"
#include "game/level/StepBase.h"

using namespace engine;

class LevelSandboxTest : public gametest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Screen::SetSize(540, 960);
        std::string error;
        ASSERT_TRUE(Palette::Load("content/palette.txt", error)) << error;
        varnock::devtools::LevelSandboxOptions options;
        options.level = 10;
        sandbox = varnock::devtools::BuildLevelSandbox(scene(), *m_Loop, options, error);
        ASSERT_TRUE(sandbox) << error;
    }
    void TearDown() override
    {
        if (sandbox)
            sandbox->physics.reset(); // steps with the loop
        m_Loop.reset();
        m_Scene.reset(); // before the content its copies came from
        sandbox.reset();
        Palette::Clear();
        SceneTest::TearDown();
    }
    std::unique_ptr<varnock::devtools::LevelSandbox> sandbox;
};

TEST_F(LevelSandboxTest, ArenasAreFinishedInTurnAndTheCameraSeesThemAll)
{
    LevelGenerator* generator = sandbox->generator.Get();
    ASSERT_EQ(generator->ChunkCount(), 4) << "player level 10 is in the band of four-arena levels";

    // Every path point lies in front of the camera, inside its view.
    Camera* camera = sandbox->camera->GetComponent<Camera>();
    const Transform* eye = sandbox->camera.Get();
    const float halfV = std::tan(camera->fieldOfView * 0.5f * 0.0174533f);
    for (const Ref<Transform>& point : generator->GetPath())
    {
        const Vector3 v = eye->InverseTransformPoint(point->position());
        ASSERT_GT(v.z, 0.0f);
        EXPECT_LE(std::fabs(v.y / v.z), halfV);
        EXPECT_LE(std::fabs(v.x / v.z), halfV * 540.0f / 960.0f);
    }

    // 1 s to the first finish, then 0.5 s of sinking.
    for (int frame = 0; frame < 100; ++frame)
        Frame();
    LevelChunk* first = generator->GetLevelChunk(0);
    EXPECT_FALSE(first->StepBase->m_CollidersParent->activeSelf()) << "the finished arena is open";
    EXPECT_FALSE(first->LDChunk->gameObject()->activeSelf()) << "and its content has sunk away";
    EXPECT_TRUE(generator->GetLevelChunk(1)->LDChunk->gameObject()->activeSelf());
    EXPECT_TRUE(first->Platform->gameObject()->activeSelf()) << "the walkway stays";

    // Every arena finishes, and then a new level is drawn.
    for (int frame = 0; frame < 60 * 6; ++frame) // three more arenas, 1.5 s apart, and a little
        Frame();
    EXPECT_EQ(sandbox->director->m_LevelsBuilt, 2);
    EXPECT_TRUE(generator->GetLevelChunk(0)->LDChunk->gameObject()->activeSelf());
}

// The chunks' effectors, end walls and pushable blocks query the physics as in play: the sandbox
// brings its world, and a few seconds of finished arenas log no error.
TEST_F(LevelSandboxTest, TheArenasRunWithAPhysicsWorldAndNoErrors)
{
    ASSERT_NE(PhysicsWorld::Active(), nullptr);
    LogCapture capture;
    for (int frame = 0; frame < 240; ++frame)
        Frame();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_GE(sandbox->director->m_Finished, 1);
}
