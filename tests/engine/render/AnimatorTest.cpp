// Animators: trigger, bool and float parameters choose procedural clips; unknown parameters warn;
// the pose is the rest pose plus the playing clips.
#include "RenderFixture.h"

namespace rendertest
{
namespace
{
class AnimatorTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        GameObject* g = scene.CreateGameObject("Launcher");
        g->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        animator = g->AddComponent<Animator>();
        animator->AddParameter("Shoot", AnimatorControllerParameterType::Trigger);
        animator->AddParameter("IsCharging", AnimatorControllerParameterType::Bool);
        animator->AddParameter("ChargeSpeed", AnimatorControllerParameterType::Float, 1.0f);
        animator->AddParameter("Unused", AnimatorControllerParameterType::Trigger);
        animator->AddClip({"recoil", ProceduralClipKind::Recoil, "Shoot", "", 0.5f, 0.4f, {0.0f, 0.0f, -1.0f}});
        animator->AddClip({"bob", ProceduralClipKind::IdleBob, "IsCharging", "ChargeSpeed", 1.0f, 0.1f,
                           {0.0f, 1.0f, 0.0f}});
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            loop.Tick(0.05f);
    }
    Vector3 Pose() const { return animator->transform()->localPosition(); }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysItsClipOnceAndIsConsumed)
{
    animator->SetTrigger("Shoot");
    EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
    Frames(2); // 0.1 s of a 0.5 s recoil
    EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
    EXPECT_TRUE(animator->IsPlaying("recoil"));
    EXPECT_LT(Pose().z, -0.1f);
    Frames(10); // past its end: back at rest
    EXPECT_FALSE(animator->IsPlaying("recoil"));
    EXPECT_EQ(Pose(), Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(AnimatorTest, TriggerWithoutAClipStaysSetUntilReset)
{
    animator->SetTrigger("Unused");
    Frames(3);
    EXPECT_TRUE(animator->IsTriggerSet("Unused"));
    animator->ResetTrigger("Unused");
    EXPECT_FALSE(animator->IsTriggerSet("Unused"));
}

TEST_F(AnimatorTest, BoolLoopsItsClipAndFloatScalesItsSpeed)
{
    animator->SetBool("IsCharging", true);
    Frames(5); // a quarter of the 1 s bob: at its top
    EXPECT_NEAR(Pose().y, 1.1f, 1e-4f);
    Frames(20); // a whole cycle later: still playing, at the top again
    EXPECT_TRUE(animator->IsPlaying("bob"));
    EXPECT_NEAR(Pose().y, 1.1f, 1e-4f);

    animator->SetFloat("ChargeSpeed", 2.0f); // twice as fast: half a cycle in 0.25 s
    Frames(5);
    EXPECT_NEAR(Pose().y, 0.9f, 1e-4f);

    animator->SetBool("IsCharging", false); // finishes the cycle, then rests
    Frames(20);
    EXPECT_FALSE(animator->IsPlaying("bob"));
    EXPECT_EQ(Pose(), Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing)
{
    LogCapture log;
    animator->SetTrigger("Shot");
    animator->SetBool("Shoot", true);
    EXPECT_FALSE(animator->GetBool("Missing"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Shoot' is a trigger, not a bool"));
    EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
    // Hashes name the same parameters as the strings.
    animator->SetFloat(Animator::StringToHash("ChargeSpeed"), 3.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("ChargeSpeed"), 3.0f);
}

TEST_F(AnimatorTest, DisablingLeavesTheObjectAtRest)
{
    animator->SetTrigger("Shoot");
    Frames(2);
    ASSERT_NE(Pose(), Vector3(0.0f, 1.0f, 0.0f));
    animator->SetEnabled(false);
    EXPECT_EQ(Pose(), Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(AnimatorTest, ScalePunchSwellsAndSettles)
{
    animator->AddParameter("Hit", AnimatorControllerParameterType::Trigger);
    animator->AddClip({"punch", ProceduralClipKind::ScalePunch, "Hit", "", 0.4f, 0.2f, {}});
    animator->SetTrigger("Hit");
    Frames(2);
    EXPECT_GT(animator->transform()->localScale().x, 1.05f);
    Frames(10);
    EXPECT_EQ(animator->transform()->localScale(), Vector3(1.0f));
}
} // namespace
} // namespace rendertest
