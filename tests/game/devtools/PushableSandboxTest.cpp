// The pushable block sandbox, built from the shipped content: the side that sends more units
// pushes the block to the other end, it sinks, and a fresh block takes its place.
#include "game/devtools/PushableSandbox.h"

#include "engine/assets/Assets.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdController.h"
#include "game/interactables/PushableBlock.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace varnock::devtools;

// Runs the two streams until the director has built a second block, or for at most 2400 frames (40
// simulated seconds). Meanwhile it tracks how far the first block got and whether the ally side
// ever led.
TEST(PushableSandboxTest, TheStrongerStreamPushesTheBlockOverAndANewOneComes)
{
    Time::Reset();
    // A fixed seed makes whatever draws from Random repeat from run to run.
    Random::InitState(4242);
    Scene scene("PushableSandboxTest");
    Scene::SetActive(&scene);
    {
        // The inner scope destroys the loop, after the sandbox built on it, while the scene is
        // still the active one.
        FrameLoop loop(scene);
        std::string error;
        std::unique_ptr<PushableSandbox> sandbox = BuildPushableSandbox(scene, loop, PushableSandboxOptions{}, error);
        ASSERT_TRUE(sandbox) << error;
        PushableSandboxDirector* director = sandbox->director.Get();
        ASSERT_TRUE(director);
        PushableBlock* first = director->m_Block.Get();
        ASSERT_TRUE(first);
        const float z0 = first->transform()->position().z;

        float furthest = z0;
        bool allyLed = false;
        for (int frame = 0; frame < 60 * 40 && director->m_BlocksBuilt < 2; ++frame)
        {
            loop.Tick(1.0f / 60.0f);
            // The director swaps m_Block for a fresh block, so it is read again each frame, and
            // first is dereferenced only while it is still the current one. Positions of a dying
            // block don't count.
            if (PushableBlock* block = sandbox->director.Get()->m_Block.Get(); block == first && !first->m_IsDying)
            {
                furthest = std::max(furthest, first->transform()->position().z);
                allyLed = allyLed || first->m_AllySide;
            }
        }
        EXPECT_TRUE(allyLed) << "five allies a second against three enemies";
        // One unit of slack is left on the 8-unit path.
        EXPECT_GT(furthest, z0 + 7.0f) << "pushed to the enemies' end of its path (8 units ahead)";
        EXPECT_EQ(director->m_BlocksBuilt, 2) << "the block sank and a fresh one came";
        sandbox.reset();
    }
    Scene::SetActive(nullptr);
}
