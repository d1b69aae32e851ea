/*
 * Turns calls on a handle into changes of its pool slot. Setters, Pause, Play, Kill and Complete
 * look the slot up through Settable, which refuses ended tweens silently and sequence children
 * with a warning; the playing itself is left to TweenPlayer. Setters only store values, which the
 * player reads when it next renders the tween.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/TweenPlayer.h"

#include <string>

namespace engine
{
using detail::TweenKind;
using detail::TweenPlayer;
using detail::TweenPool;
using detail::TweenSlot;
using detail::TweenState;

// A completed tween that is not yet killed still resolves, so its handle reads as active while
// OnComplete runs.
detail::TweenSlot* Tween::Slot() const
{
    TweenSlot* s = TweenPool::Find(m_Index, m_Generation);
    return s && !s->killed ? s : nullptr;
}

detail::TweenSlot* Tween::Settable(const char* what) const
{
    TweenSlot* s = Slot();
    if (!s || s->completed)
        return nullptr;
    if (s->state == TweenState::Child)
    {
        Log::Warning(std::string("Tween: ") + what + " on a tween inside a sequence is ignored; set it before adding it");
        return nullptr;
    }
    return s;
}

bool Tween::IsActive() const { return Slot() != nullptr; }

bool Tween::IsPlaying() const
{
    const TweenSlot* s = Slot();
    return s && !s->paused;
}

Tween& Tween::SetDelay(float seconds)
{
    if (TweenSlot* s = Settable("SetDelay"))
        s->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetEase(Ease ease)
{
    if (TweenSlot* s = Settable("SetEase"))
    {
        s->ease = ease;
        // The player prefers a curve over the ease whenever one is set, so the curve has to go for
        // `ease` to take effect.
        s->curve = nullptr;
        s->hasCurveOwner = false;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve, const Object* curveOwner)
{
    if (TweenSlot* s = Settable("SetEase"))
    {
        // Only the address is kept. With an owner named, the player checks the owner's handle
        // before it evaluates the curve.
        s->curve = &curve;
        s->hasCurveOwner = curveOwner != nullptr;
        s->curveOwner = curveOwner ? curveOwner->GetHandle() : Handle{};
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (TweenSlot* s = Settable("SetLoops"))
    {
        if (s->kind == TweenKind::Sequence && type == LoopType::Incremental)
        {
            Log::Warning("Tween: a sequence cannot loop Incremental; it loops Restart");
            type = LoopType::Restart;
        }
        // Every negative count becomes -1 and 0 becomes 1, so the stored value is either -1 or at
        // least 1.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTime(TweenTime clock)
{
    if (TweenSlot* s = Settable("SetTime"))
        s->realTime = clock == TweenTime::Real;
    return *this;
}

Tween& Tween::SetTarget(const Object* target)
{
    if (TweenSlot* s = Settable("SetTarget"))
    {
        // The flag tells "no target" from "target destroyed": when it is false, TargetsAlive does
        // not look at the handle.
        s->hasTarget = target != nullptr;
        s->target = target ? target->GetHandle() : Handle{};
    }
    return *this;
}

Tween& Tween::OnComplete(Callback callback)
{
    // The callback setters use Slot instead of Settable, so they still work on a child of a
    // sequence. Refusing completed tweens also keeps a running OnComplete from replacing itself.
    if (TweenSlot* s = Slot(); s && !s->completed)
        s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback)
{
    if (TweenSlot* s = Slot(); s && !s->completed)
        s->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback)
{
    if (TweenSlot* s = Slot(); s && !s->completed)
        s->onKill = std::move(callback);
    return *this;
}

void Tween::Pause()
{
    if (TweenSlot* s = Settable("Pause"))
        s->paused = true;
}

void Tween::Play()
{
    if (TweenSlot* s = Settable("Play"))
        s->paused = false;
}

void Tween::Kill(bool complete)
{
    if (complete)
    {
        Complete();
        return;
    }
    if (Settable("Kill"))
        TweenPlayer::Kill(m_Index);
}

void Tween::Complete()
{
    if (Settable("Complete"))
        TweenPlayer::Complete(m_Index);
}

float Tween::Elapsed() const
{
    // Searches the pool directly, since Slot would hide a killed tween: the value stays readable
    // until the slot is freed, and then reads 0.
    const TweenSlot* s = TweenPool::Find(m_Index, m_Generation);
    return s ? s->elapsed : 0.0f;
}

int Tween::CompletedLoops() const
{
    const TweenSlot* s = TweenPool::Find(m_Index, m_Generation);
    return s ? s->completedLoops : 0;
}

float Tween::Duration() const
{
    const TweenSlot* s = TweenPool::Find(m_Index, m_Generation);
    return s ? s->duration : 0.0f;
}
} // namespace engine
