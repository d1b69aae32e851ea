// Single tweens: timing, loops, clocks, targets, callbacks and handles.
#include "TweenFixture.h"

#include "engine/math/Rotation.h"

#include <string>
#include <vector>

using namespace engine;

TEST_F(TweenTest, MoveStartsNextFrameAndLandsOnTheEndAtItsDuration)
{
    Transform* box = Make();
    box->SetPosition({0, 0, 0});
    Tween t = Tweens::Move(box, {10, 0, 0}, 1.0f);
    // The first tick already advances the tween by its full 0.1 s, a tenth of the way.
    Frames(1);
    EXPECT_NEAR(box->position().x, 1.0f, 1e-4f);
    Frames(4);
    EXPECT_NEAR(box->position().x, 5.0f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    Frames(5); // ten frames of 0.1 s add up to a hair under 1 s: still the end
    EXPECT_EQ(box->position(), Vector3(10, 0, 0));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ATweenStartedDuringAFrameWaitsForTheNext)
{
    Transform* box = Make();
    Frames(1);
    // As if from a component's Update: the frame's time has already passed.
    Tween t;
    // The handle is filled inside the callback, which is captured by reference, so it stays empty
    // until the call runs in the next frame.
    Tweens::DelayedCall(0.0f, [&] { t = Tweens::MoveLocal(box, {0, 0, 4}, 0.4f); });
    Frames(1); // the call runs here, and the move is made during this frame
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(box->localPosition().z, 0.0f);
    Frames(1);
    // One frame of 0.1 s out of 0.4 s covers a quarter of the 4 units. Had the creating frame
    // counted too, this would be 2.
    EXPECT_NEAR(box->localPosition().z, 1.0f, 1e-4f);
}

TEST_F(TweenTest, DelayAndEaseShapeTheMove)
{
    Transform* box = Make();
    Tweens::Move(box, {0, 8, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::InQuad);
    Frames(5);
    EXPECT_EQ(box->position().y, 0.0f);
    Frames(5); // half way through: InQuad gives a quarter
    EXPECT_NEAR(box->position().y, 2.0f, 1e-3f);
    // Delay and duration add up to 1.5 s, which is fifteen frames.
    Frames(5);
    EXPECT_EQ(box->position().y, 8.0f);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds)
{
    Transform* box = Make();
    Tweens::MoveLocal(box, {10, 0, 0}, 1.0f).SetDelay(0.5f);
    Frames(2);
    box->SetLocalPosition({6, 0, 0}); // something else moved it meanwhile
    Frames(8);
    // A start value read at creation would give 5 here instead.
    EXPECT_NEAR(box->localPosition().x, 8.0f, 1e-3f); // half way from 6 to 10
}

// One loop setting with the x expected part way through and at the end.
struct LoopCase
{
    LoopType type;
    int loops;
    float endX;          // after all loops
    float afterOneAndHalf; // 1.5 loops in
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental)
{
    // A yoyo ends where its last pass leads: at 10 after three passes, back at 0 after two.
    // Incremental carries on from each loop's end, so 1.5 loops reach 15 and three reach 30.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 10.0f, 5.0f},
        {LoopType::Yoyo, 3, 10.0f, 5.0f},
        {LoopType::Yoyo, 2, 0.0f, 5.0f},
        {LoopType::Incremental, 3, 30.0f, 15.0f},
    };
    for (const LoopCase& c : cases)
    {
        // Type and loop count together make a distinct label, as Yoyo appears twice.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        Transform* box = Make();
        int steps = 0, completes = 0;
        Tween t = Tweens::MoveLocal(box, {10, 0, 0}, 1.0f)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        Frames(15);
        EXPECT_NEAR(box->localPosition().x, c.afterOneAndHalf, 1e-3f);
        EXPECT_EQ(t.CompletedLoops(), 1);
        // The frames still needed after the first fifteen, plus three spare ones in which an extra
        // step or completion would show up.
        Frames(static_cast<int>(c.loops * 10) - 15 + 3);
        EXPECT_NEAR(box->localPosition().x, c.endX, 1e-3f);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards)
{
    Transform* box = Make();
    Tweens::MoveLocal(box, {10, 0, 0}, 1.0f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InQuad);
    // The eased value there is 0.7 squared, 0.49, so x = 4.9. Easing the return as a fresh move
    // would give 10 × (1 - 0.09) = 9.1.
    Frames(13); // 0.3 s into the way back is the forward way at 0.7 s
    EXPECT_NEAR(box->localPosition().x, 4.9f, 1e-3f);
}

TEST_F(TweenTest, ForeverLoopsUntilKilled)
{
    Transform* box = Make();
    int steps = 0;
    Tween t = Tweens::MoveLocal(box, {1, 0, 0}, 0.2f).SetLoops(-1, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    Frames(100);
    // Each loop takes two frames, so 100 frames make 50 loops, each moving the box one unit
    // further.
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(box->localPosition().x, 50.0f, 1e-2f);
    t.Kill();
    Frames(2);
    // A kill leaves the box where it was and does not jump to an end value.
    EXPECT_NEAR(box->localPosition().x, 50.0f, 1e-2f);
    EXPECT_EQ(Tweens::RunningCount(scene), 0);
}

TEST_F(TweenTest, RealTimePlaysAtTimeScaleZeroAndGameTimeWaits)
{
    Transform* game = Make("game");
    Transform* real = Make("real");
    Time::SetTimeScale(0.0f);
    Tweens::MoveLocal(game, {1, 0, 0}, 1.0f);
    Tweens::MoveLocal(real, {1, 0, 0}, 1.0f).SetTime(TweenTime::Real);
    Frames(5);
    EXPECT_EQ(game->localPosition().x, 0.0f);
    // Real time ignores the zero scale, so five frames still count as 0.5 s.
    EXPECT_NEAR(real->localPosition().x, 0.5f, 1e-4f);
    Time::SetTimeScale(2.0f);
    Frames(2);
    // At double scale two frames are worth 0.4 s of game time, while the real-time tween gains its
    // plain 0.2 s.
    EXPECT_NEAR(game->localPosition().x, 0.4f, 1e-4f);
    EXPECT_NEAR(real->localPosition().x, 0.7f, 1e-4f);
}

TEST_F(TweenTest, ATweenStopsSilentlyWhenItsTargetIsDestroyed)
{
    Transform* box = Make();
    int calls = 0;
    // Both callbacks raise the same counter, so a zero at the end proves that neither ran.
    Tween move = Tweens::Move(box, {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    float value = 0.0f;
    GameObject* owner = scene.CreateGameObject("owner");
    // A value tween has no object of its own, so SetTarget ties its life to the owner.
    Tween bound = Tweens::Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetTarget(owner);
    Frames(3);
    Destroy(box->gameObject());
    Destroy(owner);
    Frames(1); // destroyed at the end of this frame
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bound.IsActive());
    // The fourth frame still advanced the tween, because the owner lived until that frame's end;
    // the fifth did not.
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::RunningCount(scene), 0);
}

TEST_F(TweenTest, CallbacksRunExactlyOnce)
{
    // The ways a tween can end, including calls on a handle that is already dead and a kill from
    // within its own OnComplete.
    enum class End { Natural, Kill, Complete, KillInsideComplete, KillTwice, CompleteForever };
    for (End end : {End::Natural, End::Kill, End::Complete, End::KillInsideComplete, End::KillTwice, End::CompleteForever})
    {
        SCOPED_TRACE(static_cast<int>(end));
        Transform* box = Make();
        std::string log;
        Tween t = Tweens::MoveLocal(box, {10, 0, 0}, 1.0f);
        if (end == End::CompleteForever)
            t.SetLoops(-1);
        // The lambda captures t by reference, so it can kill the very tween that is completing.
        // That must not add a second K.
        t.OnComplete([&] {
             log += "C";
             if (end == End::KillInsideComplete)
                 t.Kill();
         }).OnKill([&] { log += "K"; });
        Frames(3);
        switch (end)
        {
        case End::Natural:
        case End::KillInsideComplete:
            Frames(10);
            break;
        case End::Kill:
            t.Kill();
            break;
        case End::KillTwice:
            t.Kill();
            // The tween is gone by now, so neither this kill nor the Complete after it may run a
            // callback.
            t.Kill();
            t.Complete();
            break;
        case End::Complete:
        case End::CompleteForever:
            t.Complete();
            // Complete puts the box at the end at once, without waiting for a frame, even for a
            // tween that loops forever.
            EXPECT_EQ(box->localPosition().x, 10.0f);
            break;
        }
        // Runs well past the natural end of 1 s, so a callback that came late or twice would show
        // in the log.
        Frames(12);
        const bool completed = end != End::Kill && end != End::KillTwice;
        EXPECT_EQ(log, completed ? "CK" : "K");
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, AStaleHandleCannotTouchTheTweenThatReusedItsSlot)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    // Lasts a single frame, so its slot is free again after the two below.
    Tween first = Tweens::MoveLocal(a, {1, 0, 0}, 0.1f);
    Frames(2);
    EXPECT_FALSE(first.IsActive());
    // The pool hands the freed slot out again; the old handle must not reach the new tween.
    Tween second = Tweens::MoveLocal(b, {1, 0, 0}, 1.0f);
    // Each of these would be visible if it reached the new tween: the first two would end it, and
    // the 5 s delay would keep b from being half way after five frames.
    first.Kill();
    first.Complete();
    first.SetDelay(5.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
    Frames(5);
    EXPECT_NEAR(b->localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RotationTakesTheShortestWayUnlessAskedForEulerAngles)
{
    Transform* shortest = Make("shortest");
    Transform* euler = Make("euler");
    // From 350 to 10 is 20 degrees through 0, where plain number blending would pass through 180.
    // For the other one, 0 and 360 are the same rotation, so the shortest way would not move at
    // all; Euler mode blends the angles themselves.
    shortest->SetLocalEulerAngles({0, 350, 0});
    euler->SetLocalEulerAngles({0, 0, 0});
    Tweens::RotateLocal(shortest, {0, 10, 0}, 1.0f);
    Tweens::RotateLocal(euler, {0, 360, 0}, 1.0f, RotateMode::Euler);
    Frames(5);
    EXPECT_NEAR(Angle(shortest->localRotation(), QuaternionIdentity), 0.0f, 0.05f); // through 0, not 180
    EXPECT_NEAR(Angle(euler->localRotation(), Euler(0, 180, 0)), 0.0f, 0.05f);       // half a full turn
    Frames(6);
    EXPECT_NEAR(Angle(shortest->localRotation(), Euler(0, 10, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTheEnd)
{
    Transform* ball = Make();
    ball->SetPosition({0, 1, 0});
    Tweens::Jump(ball, {4, 1, 0}, 3.0f, 2, 1.0f);
    Frames(3); // 0.3 s: the first hop's crest is at 0.25 s
    EXPECT_NEAR(ball->position().x, 1.2f, 1e-4f);
    // Two hops in 1 s take 0.5 s each, so 0.3 s is 0.6 through the first. The arc 4p(1 - p) × 3
    // gives 2.88 above the line at y = 1.
    EXPECT_NEAR(ball->position().y, 1.0f + 4.0f * 0.6f * 0.4f * 3.0f, 1e-3f);
    Frames(2); // touching down between the hops
    EXPECT_NEAR(ball->position().y, 1.0f, 1e-3f);
    Frames(6);
    EXPECT_EQ(ball->position(), Vector3(4, 1, 0));
}

TEST_F(TweenTest, ValueTweensFollowACurveEase)
{
    AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    GameObject* owner = scene.CreateGameObject("owner");
    // Starts outside the tween's range, so a setter that is not called cannot pass by accident.
    float value = -1.0f;
    Color colour;
    // A linear ease would give 3 at half time; the curve is already at 1 there, which maps to the
    // end value 4.
    Tweens::Float(2.0f, 4.0f, 1.0f, [&value](float v) { value = v; }).SetEase(curve, owner);
    Tweens::ColorTo(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 1.0f, [&colour](const Color& c) { colour = c; });
    Frames(5);
    EXPECT_NEAR(value, 4.0f, 1e-4f); // the curve has reached its top at half time
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillByTargetEndsEveryTweenBoundToIt)
{
    Transform* box = Make();
    Transform* other = Make("other");
    int kills = 0;
    Tweens::MoveLocal(box, {1, 0, 0}, 1.0f).OnKill([&] { ++kills; });
    Tweens::Scale(box, 2.0f, 1.0f).OnKill([&] { ++kills; });
    Tween untouched = Tweens::MoveLocal(other, {1, 0, 0}, 1.0f);
    EXPECT_EQ(Tweens::Kill(box), 2);
    // Checked before another frame runs: killing by target calls OnKill right away, and the return
    // value is the number of tweens ended.
    EXPECT_EQ(kills, 2);
    Frames(1);
    EXPECT_EQ(Tweens::RunningCount(scene), 1);
    EXPECT_TRUE(untouched.IsActive());
}

TEST_F(TweenTest, ZeroDurationEndsAtOnceAndCannotLoopForever)
{
    Transform* box = Make();
    // Made before the tween, so that the warning is caught whether it comes while the tween is set
    // up or when it plays.
    LogCapture log;
    int completes = 0;
    // Endless loops of no length would never use up a frame's time, so the tween ends after
    // landing on its target and completes once, with a warning.
    Tweens::MoveLocal(box, {3, 0, 0}, 0.0f).SetLoops(-1).OnComplete([&] { ++completes; });
    Frames(2);
    EXPECT_EQ(box->localPosition().x, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "zero duration"));
}
