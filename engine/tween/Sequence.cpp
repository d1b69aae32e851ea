/*
 * Builds a sequence's timeline by linking tween slots into the sequence slot's child list and
 * stretching its duration to cover them. Append, Join and Insert pick a start time and go through
 * Place, which checks both slots and turns the tween into a child. A callback gets a slot of its
 * own, while intervals only change times. They share duration and lastStart as cursors, so the
 * result depends on the order of the calls.
 */
#include "engine/tween/Sequence.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/TweenPlayer.h"

#include <algorithm>

namespace engine
{
using detail::TweenKind;
using detail::TweenPlayer;
using detail::TweenPool;
using detail::TweenSlot;
using detail::TweenState;

namespace
{
// The sequence's slot while it may still be built: active and not yet played.
TweenSlot* Buildable(TweenSlot* s)
{
    if (!s || s->completed || s->kind != TweenKind::Sequence)
        return nullptr;
    if (s->captured)
    {
        Log::Warning("Sequence: a sequence that has started playing cannot take more tweens");
        return nullptr;
    }
    return s;
}

// Walks up the parents from `sequence`, itself included, so that a sequence cannot be put inside
// itself or one of its descendants, which would close the parent chain into a ring.
bool Contains(uint32_t sequence, uint32_t candidate)
{
    for (uint32_t p = sequence; p != 0; p = TweenPool::At(p).parent)
        if (p == candidate)
            return true;
    return false;
}

// The list keeps insertion order, not time order. The duration only grows: a child at 1.0 with a
// delay of 0.5 and two loops of 1.0 spans 2.5, so the sequence lasts at least 3.5.
void Link(uint32_t sequence, uint32_t child, float start)
{
    TweenSlot& s = TweenPool::At(sequence);
    TweenSlot& c = TweenPool::At(child);
    c.parent = sequence;
    c.startTime = start;
    c.prev = s.lastChild;
    c.next = 0;
    if (s.lastChild != 0)
        TweenPool::At(s.lastChild).next = child;
    else
        s.firstChild = child;
    s.lastChild = child;
    s.duration = std::max(s.duration, start + TweenPlayer::Span(c));
}
} // namespace

Sequence& Sequence::Place(float time, Tween tween, bool moveCursor)
{
    TweenSlot* s = Buildable(Slot());
    if (!s)
        return *this;
    TweenSlot* c = tween.Slot();
    if (!c || c->completed)
    {
        Log::Warning("Sequence: the tween to add has ended or was never made");
        return *this;
    }
    if (c->state != TweenState::Playing || c->captured || c->elapsed > 0.0f || Contains(m_Index, tween.m_Index))
    {
        Log::Warning("Sequence: a tween already playing, or already in a sequence, cannot be added");
        return *this;
    }
    if (c->loops < 0)
    {
        Log::Warning("Sequence: a tween inside a sequence cannot loop forever; it plays once");
        // With -1 left here, Locate would never report the child finished and its onComplete would
        // not run.
        c->loops = 1;
    }
    c->state = TweenState::Child; // its system drops its entry at the end of its next pass
    c->paused = false;
    time = std::max(0.0f, time);
    Link(m_Index, tween.m_Index, time);
    // Join leaves the cursor alone, so several Joins after one Append all start with the appended
    // tween.
    if (moveCursor)
        s->lastStart = time;
    return *this;
}

Sequence& Sequence::Append(Tween tween)
{
    const TweenSlot* s = Slot();
    return Place(s ? s->duration : 0.0f, tween, true);
}

Sequence& Sequence::Join(Tween tween)
{
    const TweenSlot* s = Slot();
    return Place(s ? s->lastStart : 0.0f, tween, false);
}

Sequence& Sequence::Insert(float time, Tween tween) { return Place(time, tween, true); }

Sequence& Sequence::AppendInterval(float seconds)
{
    if (TweenSlot* s = Buildable(Slot()))
        s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    TweenSlot* s = Buildable(Slot());
    if (!s || seconds <= 0.0f)
        return *this;
    for (uint32_t c = s->firstChild; c != 0; c = TweenPool::At(c).next)
        TweenPool::At(c).startTime += seconds;
    s->duration += seconds;
    // The cursor moves with the children, so a later Join still lines up with the same tween.
    s->lastStart += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback)
{
    const TweenSlot* s = Slot();
    return InsertCallback(s ? s->duration : 0.0f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, Callback callback)
{
    TweenSlot* s = Buildable(Slot());
    if (!s)
        return *this;
    // Slots never move, so `s` stays valid even if this call grows the pool.
    const uint32_t child = TweenPool::Allocate();
    TweenSlot& c = TweenPool::At(child);
    c.kind = TweenKind::Callback;
    c.state = TweenState::Child;
    c.system = s->system;
    c.onComplete = std::move(callback);
    Link(m_Index, child, std::max(0.0f, time));
    return *this;
}
} // namespace engine
