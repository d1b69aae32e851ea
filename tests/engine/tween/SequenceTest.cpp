// Sequences: where Append, Join, Insert and intervals put things, calls, loops and ending.
#include "TweenFixture.h"

#include "engine/math/Rotation.h"

#include <string>

using namespace engine;

TEST_F(TweenTest, AppendJoinInsertAndIntervalsLayOutTheTimeline)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* c = Make("c");
    std::string log;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveLocal(a, {1, 0, 0}, 1.0f))               // 0 – 1
        .Join(Tweens::MoveLocal(b, {1, 0, 0}, 0.5f))              // 0 – 0.5
        .AppendInterval(0.5f)                                     // 1 – 1.5
        .Append(Tweens::MoveLocal(c, {1, 0, 0}, 1.0f).SetDelay(0.5f)) // 1.5 – 3 (moves from 2)
        .Insert(0.5f, Tweens::MoveLocal(b, {0, 2, 0}, 0.5f))      // 0.5 – 1
        .InsertCallback(1.2f, [&log] { log += "i"; })
        .AppendCallback([&log] { log += "e"; });
    // The delay counts towards the length: 1.5 + 0.5 + 1 = 3. The callbacks add nothing, and the
    // last one sits right at the end.
    EXPECT_NEAR(s.Duration(), 3.0f, 1e-6f);
    Frames(5);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
    // At 0.5 s the joined move has just ended and the inserted one is only beginning, so y is
    // still untouched.
    EXPECT_NEAR(b->localPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(b->localPosition().y, 0.0f);
    Frames(3); // 0.8 s
    // The inserted move is 0.3 s into its 0.5 s, so 0.6 of the way to 2.
    EXPECT_NEAR(b->localPosition().y, 1.2f, 1e-4f);
    Frames(7); // 1.5 s
    EXPECT_EQ(log, "i");
    // The third move's slot has begun, but its own delay holds it until 2 s.
    EXPECT_EQ(c->localPosition().x, 0.0f);
    Frames(10); // 2.5 s
    EXPECT_NEAR(c->localPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(s.IsActive());
    // One frame more than the 3 s needs, so the end does not hang on how thirty steps of 0.1 add
    // up.
    Frames(6);
    EXPECT_EQ(c->localPosition().x, 1.0f);
    EXPECT_EQ(log, "ie");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PrependIntervalMovesEverythingLater)
{
    Transform* a = Make();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveLocal(a, {1, 0, 0}, 1.0f)).PrependInterval(1.0f);
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-6f);
    // 1.5 s in, less the 1 s put in front, leaves the move half done.
    Frames(15);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
}

// The sweep: there, back, forever; each restarted loop starts from the start rotation.
TEST_F(TweenTest, ARestartedSequenceRewindsToItsStart)
{
    Transform* arm = Make();
    int ends = 0;
    Sequence s = Tweens::NewSequence(arm);
    // One loop lasts 3 s: wait 0.5, turn for 1, wait 0.5, turn back for 1.
    s.Append(Tweens::RotateLocal(arm, {0, 90, 0}, 1.0f).SetDelay(0.5f))
        .Append(Tweens::RotateLocal(arm, {0, 0, 0}, 1.0f).SetDelay(0.5f))
        .SetLoops(-1)
        .OnStepComplete([&ends] { ++ends; });
    Frames(10); // 1 s: half way out
    EXPECT_NEAR(Angle(arm->localRotation(), Euler(0, 45, 0)), 0.0f, 0.05f);
    Frames(10); // 2 s: paused at the far end
    EXPECT_NEAR(Angle(arm->localRotation(), Euler(0, 90, 0)), 0.0f, 0.05f);
    Frames(10); // 3 s: back home, the first loop done
    EXPECT_NEAR(Angle(arm->localRotation(), QuaternionIdentity), 0.0f, 0.05f);
    EXPECT_EQ(ends, 1);
    Frames(10); // 4 s: half way out again
    EXPECT_NEAR(Angle(arm->localRotation(), Euler(0, 45, 0)), 0.0f, 0.05f);
    Frames(600);
    // 640 frames have run in all, or 64 s; at 3 s a loop that makes 21 finished loops and part of
    // another.
    EXPECT_EQ(ends, 21);
    // The sequence counts as one running tween; the two rotations inside it are not counted
    // separately.
    EXPECT_EQ(Tweens::RunningCount(scene), 1);
    s.Kill();
    Frames(1);
    EXPECT_EQ(Tweens::RunningCount(scene), 0);
}

TEST_F(TweenTest, ARestartRewindsWhatALaterTweenMoved)
{
    Transform* a = Make();
    Sequence s = Tweens::NewSequence();
    // The move fills the second half of a 1 s timeline, so each loop opens with half a second in
    // which nothing plays.
    s.Insert(0.5f, Tweens::MoveLocal(a, {1, 0, 0}, 0.5f)).SetLoops(2);
    Frames(9);
    EXPECT_NEAR(a->localPosition().x, 0.8f, 1e-4f);
    Frames(3); // the second loop starts from the timeline's start, before the move
    // At 1.2 s the second loop has not reached the move yet. Rewinding must therefore undo it at
    // the loop's start, or the box would wait at x = 1.
    EXPECT_EQ(a->localPosition().x, 0.0f);
}

TEST_F(TweenTest, AYoyoSequencePlaysBackwardsAndCallsOnTheWayBack)
{
    Transform* a = Make();
    std::string log;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveLocal(a, {1, 0, 0}, 1.0f))
        .AppendCallback([&log] { log += "m"; })
        .Append(Tweens::MoveLocal(a, {1, 1, 0}, 1.0f))
        .SetLoops(2, LoopType::Yoyo);
    // Each pass takes 2 s with the callback at its middle, so 1.5 s is half way through the second
    // move.
    Frames(15);
    EXPECT_NEAR(a->localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(log, "m");
    Frames(10); // 2.5 s: back over the second tween
    EXPECT_NEAR(a->localPosition().y, 0.5f, 1e-4f);
    Frames(10); // 3.5 s: back over the first
    // The way back crosses the callback's place at 3 s and calls it a second time. At 3.5 s the
    // timeline stands at 0.5 s, half way through the first move.
    EXPECT_EQ(log, "mm");
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
    Frames(6);
    EXPECT_EQ(a->localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillingASequenceKillsItsTweensOnceAndCompletingRunsToTheEnd)
{
    for (bool complete : {false, true})
    {
        SCOPED_TRACE(complete);
        Transform* a = Make();
        std::string log;
        Tween inner = Tweens::MoveLocal(a, {4, 0, 0}, 1.0f).OnKill([&log] { log += "k"; });
        Sequence s = Tweens::NewSequence();
        s.Append(inner).AppendCallback([&log] { log += "c"; });
        s.OnComplete([&log] { log += "C"; }).OnKill([&log] { log += "K"; });
        Frames(3);
        LogCapture capture;
        // A tween inside a sequence cannot be killed through its own handle: the call just warns,
        // and the log below has a single k.
        inner.Kill(); // belongs to the sequence
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inside a sequence"));
        s.Kill(complete);
        Frames(3);
        // Completing first runs the callback still ahead (c), then the sequence's OnComplete and
        // OnKill, and last the inner tween's OnKill. A plain kill skips c and C and leaves the box
        // where three frames brought it, at 0.3 of 4.
        EXPECT_EQ(log, complete ? "cCKk" : "Kk");
        EXPECT_EQ(a->localPosition().x, complete ? 4.0f : 1.2f);
        EXPECT_FALSE(inner.IsActive());
    }
}

TEST_F(TweenTest, AStartedSequenceOrTweenCannotBeAddedAgain)
{
    Transform* a = Make();
    Tween move = Tweens::MoveLocal(a, {1, 0, 0}, 1.0f);
    Sequence s = Tweens::NewSequence();
    s.Append(move);
    // One frame is enough to start the sequence, which closes it to further additions.
    Frames(1);
    LogCapture capture;
    Sequence other = Tweens::NewSequence();
    other.Append(move);
    s.Append(Tweens::MoveLocal(a, {0, 1, 0}, 1.0f));
    // One warning for putting an owned tween into another sequence, one for appending to a running
    // sequence. The duration shows that the second append changed nothing.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6f);
}

TEST_F(TweenTest, ASequenceInASequence)
{
    Transform* a = Make();
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::MoveLocal(a, {1, 0, 0}, 0.5f)).Append(Tweens::MoveLocal(a, {1, 1, 0}, 0.5f));
    Sequence outer = Tweens::NewSequence();
    // The outer loop lasts 1.5 s: a 0.5 s wait, then the inner 1 s. At 1.2 s the inner sequence is
    // at 0.7 s, which is 0.4 of the way through its second move.
    outer.AppendInterval(0.5f).Append(inner).SetLoops(2);
    Frames(12);
    EXPECT_NEAR(a->localPosition().y, 0.4f, 1e-4f);
    Frames(5); // second loop, before the inner sequence: rewound to its start
    EXPECT_EQ(a->localPosition(), Vector3(0, 0, 0));
    Frames(10);
    // 2.7 s is 1.2 s into the second loop, so the value must match the first loop's.
    EXPECT_NEAR(a->localPosition().y, 0.4f, 1e-4f);
}
