/*
 * Plays tween slots: it turns elapsed time into a loop and a time inside that loop, writes the
 * value to a transform or setter, and ends the tween with its callbacks. A top-level tween goes
 * from Advance through PlayTo, Locate and Render to Finish and Kill. A sequence renders by driving
 * its children through PlayChild, which calls Render again, so sequences can nest. Callbacks may
 * end the tween being played, so PlayTo, Finish and PlaySequence check IsAlive before they go on.
 * Kill only marks slots; FreeTree hands them back to the pool.
 */
#include "engine/tween/TweenPlayer.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Rotation.h"
#include "engine/tween/TweenInternal.h"

#include <algorithm>
#include <cmath>

namespace engine::detail
{
namespace
{
// A loop this many seconds short of its end counts as ended: frame times are floats.
constexpr float kTolerance = static_cast<float>(kTimeTolerance);
// More loops than this passing in one frame are skipped without their callbacks.
constexpr int kMaxLoopsPerFrame = 1000;

Vector4 ToVector(const Quaternion& q) { return Vector4(q.x, q.y, q.z, q.w); }
// The quaternion's constructor takes w first, while the slot stores it last.
Quaternion ToQuaternion(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

// The generation catches a slot that was freed and reused during a callback; `killed` catches one
// that has ended but is not freed yet.
bool IsAlive(uint32_t index, uint32_t generation)
{
    const TweenSlot& s = TweenPool::At(index);
    return s.generation == generation && !s.killed && s.state != TweenState::Free;
}

Transform* TargetTransform(const TweenSlot& s)
{
    return s.transform && detail::HandleTable::Get(s.transformHandle) ? s.transform : nullptr;
}

// The loop a time falls in, and the time inside it; `finished` when the last loop has ended.
struct LoopPoint
{
    int loop = 0;
    float time = 0.0f;
    bool finished = false;
};

// With a duration of 2 and 3 loops, t = 5 gives loop 2 at time 1, and t = 6 gives loop 2 at time
// 2, finished. A boundary inside the run belongs to the next loop: t = 2 gives loop 1 at time 0.
LoopPoint Locate(const TweenSlot& s, float t)
{
    LoopPoint p;
    const float d = s.duration;
    const int loops = s.loops < 0 ? -1 : std::max(1, s.loops);
    if (d <= 0.0f)
    {
        // A zero-length tween ends at once: every loop at its end value.
        p.loop = std::max(1, loops) - 1;
        // RenderTweener takes the progress of a zero duration as 1, so time 0 does not mean the
        // start value here.
        p.time = 0.0f;
        p.finished = true;
        return p;
    }
    if (loops > 0 && t + kTolerance >= d * static_cast<float>(loops))
    {
        p.loop = loops - 1;
        p.time = d;
        p.finished = true;
        return p;
    }
    const double q = std::floor((static_cast<double>(t) + kTolerance) / d);
    // The cap keeps the conversion within the range of int.
    p.loop = q > 2.0e9 ? 2000000000 : static_cast<int>(q);
    // The tolerance may pick the next loop slightly before it begins, which makes the difference
    // negative; the clamp turns that into 0.
    p.time = std::clamp(t - static_cast<float>(p.loop) * d, 0.0f, d);
    return p;
}
} // namespace

bool TweenPlayer::TargetsAlive(const TweenSlot& s)
{
    if (s.hasTarget && !Object::FromHandle(s.target))
        return false;
    if (s.transform && !Object::FromHandle(s.transformHandle))
        return false;
    if (s.hasCurveOwner && !Object::FromHandle(s.curveOwner))
        return false;
    return true;
}

// The delay counts once, not per loop: a delay of 0.5 and two loops of 1.0 give 2.5. An endless
// tween counts as one loop.
float TweenPlayer::Span(const TweenSlot& s)
{
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

// ---- [top level] -----------------------------------------------------------------------------

void TweenPlayer::Advance(uint32_t index, float deltaTime)
{
    TweenSlot& s = TweenPool::At(index);
    PlayTo(index, s.elapsed + deltaTime);
}

void TweenPlayer::PlayTo(uint32_t index, float elapsed)
{
    TweenSlot& s = TweenPool::At(index);
    const uint32_t generation = s.generation;
    s.elapsed = elapsed;
    if (elapsed + kTolerance < s.delay)
        return;
    if (s.duration <= 0.0f && s.loops < 0)
    {
        Log::Warning("Tween: a tween of zero duration cannot loop forever; it plays once");
        s.loops = 1;
    }
    const LoopPoint point = Locate(s, std::max(0.0f, elapsed - s.delay));
    // Leaves one loop to catch up on: if the time falls in loop 5000 and none were counted, the
    // count jumps to 4999 and only that loop is played to its end.
    if (point.loop - s.completedLoops > kMaxLoopsPerFrame)
        s.completedLoops = point.loop - 1;
    // The loops that ended since the last frame, each to its end, then where the time now is.
    while (s.completedLoops < point.loop)
    {
        // Playing each ended loop to its full duration lets OnStepComplete see the end pose, even
        // when a frame jumps over it.
        Render(index, s.completedLoops, s.duration);
        if (!IsAlive(index, generation))
            return;
        // Counted before the callback, so CompletedLoops() called inside it includes the loop that
        // just ended.
        ++s.completedLoops;
        if (s.onStepComplete)
        {
            s.onStepComplete();
            if (!IsAlive(index, generation))
                return;
        }
    }
    Render(index, point.loop, point.time);
    if (!IsAlive(index, generation) || !point.finished)
        return;
    s.completedLoops = point.loop + 1;
    if (s.onStepComplete)
    {
        s.onStepComplete();
        if (!IsAlive(index, generation))
            return;
    }
    Finish(index);
}

void TweenPlayer::Finish(uint32_t index)
{
    TweenSlot& s = TweenPool::At(index);
    const uint32_t generation = s.generation;
    if (s.completed)
        return;
    // Set before the callback, so a Kill or Complete made from inside OnComplete is ignored and
    // the tween ends once, through the Kill below.
    s.completed = true;
    if (s.onComplete)
    {
        s.onComplete();
        if (!IsAlive(index, generation))
            return;
    }
    Kill(index);
}

void TweenPlayer::Complete(uint32_t index)
{
    TweenSlot& s = TweenPool::At(index);
    if (s.killed || s.completed)
        return;
    if (s.loops < 0)
    {
        // Forever has no end: the end of the loop being played.
        const uint32_t generation = s.generation;
        // PlayTo leaves this count equal to the index of the loop being played.
        const int loop = s.completedLoops;
        Render(index, loop, s.duration);
        if (!IsAlive(index, generation))
            return;
        s.completedLoops = loop + 1;
        if (s.onStepComplete)
        {
            s.onStepComplete();
            if (!IsAlive(index, generation))
                return;
        }
        Finish(index);
        return;
    }
    // Going through PlayTo renders each remaining loop to its end and runs its step callback, up
    // to the per-frame limit. The delay is part of Span, so a tween still waiting is completed
    // too.
    PlayTo(index, std::max(s.elapsed, Span(s)) + kTolerance);
}

void TweenPlayer::Kill(uint32_t index)
{
    TweenSlot& s = TweenPool::At(index);
    if (s.killed)
        return;
    // Marked before OnKill runs, so a nested Kill of the same tween returns at once. The children
    // follow after the parent's own callback, each running its OnKill.
    s.killed = true;
    s.completed = true;
    if (s.onKill)
        s.onKill();
    for (uint32_t c = s.firstChild; c != 0; c = TweenPool::At(c).next)
        if (TweenPool::At(c).kind != TweenKind::Callback)
            Kill(c);
}

// Unlike Kill, this runs no callback and leaves the children's flags as they are.
void TweenPlayer::Drop(uint32_t index)
{
    TweenSlot& s = TweenPool::At(index);
    s.killed = true;
    s.completed = true;
}

void TweenPlayer::FreeTree(uint32_t index)
{
    uint32_t c = TweenPool::At(index).firstChild;
    while (c != 0)
    {
        // Read before the child is freed, because its links cannot be relied on afterwards.
        const uint32_t next = TweenPool::At(c).next;
        FreeTree(c);
        c = next;
    }
    TweenPool::Free(index);
}

// ---- [values] --------------------------------------------------------------------------------

void TweenPlayer::Render(uint32_t index, int loop, float loopTime)
{
    TweenSlot& s = TweenPool::At(index);
    switch (s.kind)
    {
    case TweenKind::Sequence:
        PlaySequence(index, loop, loopTime);
        break;
    case TweenKind::Empty:
    case TweenKind::Callback:
        s.captured = true;
        break;
    default:
        RenderTweener(s, loop, loopTime);
        break;
    }
}

// Transform kinds need a live transform, as `t` is used unchecked; RenderTweener makes sure of it
// before calling.
void TweenPlayer::Capture(TweenSlot& s)
{
    Transform* t = TargetTransform(s);
    switch (s.kind)
    {
    case TweenKind::Position:
    case TweenKind::Jump:
        s.from = Vector4(t->position(), 0.0f);
        s.to = Vector4(s.endValue, 0.0f);
        break;
    case TweenKind::LocalPosition:
        s.from = Vector4(t->localPosition(), 0.0f);
        s.to = Vector4(s.endValue, 0.0f);
        break;
    case TweenKind::PositionY:
        // The height is kept in x, which is where RenderTweener reads it back.
        s.from = Vector4(t->position().y, 0.0f, 0.0f, 0.0f);
        s.to = Vector4(s.endValue.y, 0.0f, 0.0f, 0.0f);
        break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
    {
        const Quaternion now = s.kind == TweenKind::Rotation ? t->rotation() : t->localRotation();
        // Quaternions cannot tell whole turns apart, so the other modes interpolate Euler angles:
        // an end two full turns away really turns twice.
        if (s.rotateMode == RotateMode::Shortest)
        {
            s.from = ToVector(now);
            s.to = ToVector(Euler(s.endValue));
        }
        else
        {
            s.from = Vector4(ToEulerAngles(now), 0.0f);
            s.to = Vector4(s.endValue, 0.0f);
        }
        break;
    }
    case TweenKind::LocalScale:
        s.from = Vector4(t->localScale(), 0.0f);
        s.to = Vector4(s.endValue, 0.0f);
        break;
    default:
        break; // values carry their own start and end
    }
    s.captured = true;
}

void TweenPlayer::RenderTweener(TweenSlot& s, int loop, float loopTime)
{
    Transform* t = TargetTransform(s);
    if (s.kind != TweenKind::Value && !t)
        return; // its object is gone: the system drops it
    if (s.curve && s.hasCurveOwner && !Object::FromHandle(s.curveOwner))
        return;
    if (!s.captured)
        Capture(s);

    float u = s.duration > 0.0f ? std::clamp(loopTime / s.duration, 0.0f, 1.0f) : 1.0f;
    // The flip comes before easing, so an odd loop retraces the same path: a quarter of the way
    // in, it shows the value for 0.75.
    if (s.loopType == LoopType::Yoyo && (loop & 1) != 0)
        u = 1.0f - u;
    const float p = s.curve ? s.curve->Evaluate(u) : EvaluateEase(s.ease, u);
    // Incremental loops: every loop already played added one whole change.
    const float k = s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    const Vector4 change = s.to - s.from;
    // From 0 to 10 in Incremental loop 2 at p = 0.5, this gives 0 + 10 * 2.5 = 25. Nothing clamps
    // p, so a curve that overshoots carries the value past its end.
    const Vector4 value = s.from + change * (k + p);

    switch (s.kind)
    {
    case TweenKind::Position:
        t->SetPosition(Vector3(value));
        break;
    case TweenKind::LocalPosition:
        t->SetLocalPosition(Vector3(value));
        break;
    case TweenKind::PositionY:
    {
        // Read anew on every render, so movement in x and z from elsewhere is kept.
        Vector3 position = t->position();
        position.y = value.x;
        t->SetPosition(position);
        break;
    }
    case TweenKind::Jump:
    {
        // Each hop is a parabola over its share of the progress, 0 at both feet, `jumpHeight` at the top.
        const float hops = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(s.jumpCount);
        // With two jumps, p = 0.25 gives hops = 0.5 and f = 0.5, and 4 * 0.5 * 0.5 = 1 puts the
        // object at the full jumpHeight above the straight path.
        float f = hops - std::floor(hops);
        if (hops >= static_cast<float>(s.jumpCount))
            f = 0.0f;
        Vector3 position(value);
        position.y += 4.0f * f * (1.0f - f) * s.jumpHeight;
        t->SetPosition(position);
        break;
    }
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
    {
        Quaternion q;
        if (s.rotateMode == RotateMode::Shortest)
        {
            const Quaternion from = ToQuaternion(s.from);
            const Quaternion to = ToQuaternion(s.to);
            q = glm::slerp(from, to, p);
            if (k > 0.0f)
            {
                // The whole turn of one loop, repeated k times before this loop.
                Quaternion turn = to * glm::inverse(from);
                // A quaternion and its negative are the same rotation; a positive w picks the turn
                // of at most half a circle, the way slerp went.
                if (turn.w < 0.0f)
                    turn = -turn;
                const float angle = glm::angle(turn);
                // A turn this small has no meaningful axis, and repeating it would change nothing
                // visible.
                if (angle > 1e-6f)
                    q = glm::angleAxis(angle * k, glm::axis(turn)) * q;
            }
        }
        else
            q = Euler(Vector3(value));
        if (s.kind == TweenKind::Rotation)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
        break;
    }
    case TweenKind::LocalScale:
        t->SetLocalScale(Vector3(value));
        break;
    case TweenKind::Value:
        if (s.setter)
            s.setter(value);
        break;
    default:
        break;
    }
}

// ---- [sequences] -----------------------------------------------------------------------------

void TweenPlayer::PlaySequence(uint32_t index, int loop, float loopTime)
{
    TweenSlot& s = TweenPool::At(index);
    const uint32_t generation = s.generation;
    const float d = s.duration;
    const bool backwards = s.loopType == LoopType::Yoyo && (loop & 1) != 0;
    // In odd Yoyo loops the timeline runs down: with a duration of 3, loopTime 1 is timeline
    // position 2.
    const float time = backwards ? d - loopTime : loopTime;

    if (loop != s.playedLoop)
    {
        // A restarted loop begins from the start; a Yoyo loop turns round where the last one ended.
        if (s.playedLoop >= 0 && s.loopType != LoopType::Yoyo)
        {
            Rewind(index);
            if (!IsAlive(index, generation))
                return;
        }
        // Starting at -1 lets a callback at time 0 fire. Later Yoyo loops keep the turning point
        // as their previous time, so a callback exactly there does not fire twice.
        if (s.playedLoop < 0 || s.loopType != LoopType::Yoyo)
            s.prevTime = -1.0f;
        s.playedLoop = loop;
    }
    s.captured = true;
    const float prev = s.prevTime;
    s.prevTime = time;

    if (time >= prev)
    {
        for (uint32_t c = s.firstChild; c != 0; c = TweenPool::At(c).next)
        {
            TweenSlot& child = TweenPool::At(c);
            if (child.kind == TweenKind::Callback)
            {
                // The window excludes the previous time and includes the current one: moving from
                // 0.9 to 1.1 fires a callback at 1.0, and the next frame does not fire it again.
                if (prev < child.startTime && child.startTime <= time + kTolerance && child.onComplete)
                    child.onComplete();
            }
            else if (time + kTolerance >= child.startTime)
            {
                // Capping at the span lands a child on its end even if the frame passed it
                // completely. An unchanged local time is skipped, so a finished child stops
                // writing and a later tween can take over the same property.
                const float local = std::min(time - child.startTime, Span(child));
                if (local != child.lastLocal)
                    PlayChild(c, std::max(0.0f, local));
            }
            if (!IsAlive(index, generation))
                return;
        }
    }
    else
    {
        // Runs last to first, so that where children share a property the earlier one writes last.
        for (uint32_t c = s.lastChild; c != 0; c = TweenPool::At(c).prev)
        {
            TweenSlot& child = TweenPool::At(c);
            if (child.kind == TweenKind::Callback)
            {
                if (time <= child.startTime && child.startTime < prev && child.onComplete)
                    child.onComplete();
            }
            else if (child.lastLocal >= 0.0f && time <= child.startTime + Span(child))
            {
                // Reached only by children that have already played, once the timeline is back at
                // or before their end. The clamp puts a child on its start when the frame passes
                // that point.
                const float local = std::clamp(time - child.startTime, 0.0f, Span(child));
                if (local != child.lastLocal)
                    PlayChild(c, local);
            }
            if (!IsAlive(index, generation))
                return;
        }
    }
}

void TweenPlayer::Rewind(uint32_t sequence)
{
    // Last first, so that the earliest tween on a property leaves its start value.
    const uint32_t generation = TweenPool::At(sequence).generation;
    for (uint32_t c = TweenPool::At(sequence).lastChild; c != 0; c = TweenPool::At(c).prev)
    {
        TweenSlot& child = TweenPool::At(c);
        // Children still at local time 0 or never played are skipped. Rewound ones keep lastLocal
        // at 0, which lets PlayChild see them cross their end again in the new loop.
        if (child.kind != TweenKind::Callback && child.lastLocal > 0.0f)
            PlayChild(c, 0.0f);
        if (!IsAlive(sequence, generation))
            return;
    }
    TweenPool::At(sequence).prevTime = -1.0f;
}

void TweenPlayer::PlayChild(uint32_t index, float local)
{
    TweenSlot& s = TweenPool::At(index);
    // Kept to detect the crossing of the end below, since lastLocal is overwritten next.
    const float before = s.lastLocal;
    s.lastLocal = local;
    if (!TargetsAlive(s))
        return; // a tween whose object is gone leaves the rest of the sequence playing
    const float span = Span(s);
    const float t = local - s.delay;
    if (t + kTolerance < 0.0f)
    {
        // Before its delay: at its start once it has started, untouched before.
        if (s.captured)
            Render(index, 0, 0.0f);
        return;
    }
    const LoopPoint point = Locate(s, std::max(0.0f, t));
    Render(index, point.loop, point.time);
    // Fires only when moving forward over the end: with a span of 1, going from 0.8 to 1 does,
    // while staying at 1 or coming back does not. Finish is not called, so the child can play
    // again in the next loop.
    if (point.finished && before < span && local + kTolerance >= span && s.onComplete)
        s.onComplete();
}
} // namespace engine::detail
