#pragma once
// Tween: a handle to a running tween (or sequence), made by the functions of Tweens.h.
//
// A handle is a slot index and a generation: once its tween has finished or been killed the
// handle reads as inactive, and every call on it does nothing, even after the slot was reused by
// another tween. Copy handles freely; an empty handle is inactive. A component that keeps the
// handle of a tween it runs should not pass it on when the component is copied (Instantiate of a
// live object), or the copy would kill the original's tween: its copy constructor leaves it out.
//
// Settings (delay, ease, loops, clock, target, callbacks) are made right after the tween is
// created, before it plays: a tween first advances in the frame after the one it was created in.
// Every setter returns the handle so that they chain:
//     Tweens::Move(transform, end, 0.5f).SetDelay(0.1f).SetEase(Ease::OutQuad).OnComplete([this] { Arrived(); });
//
// Callbacks are InplaceFunctions: at most 48 bytes of captures (see InplaceFunction.h). Each runs
// at most once per event: OnComplete when the last loop ends (or on Complete()), OnStepComplete at
// the end of every loop, OnKill once when the tween ends for any reason other than the destruction
// of its target — after OnComplete when it completed. A tween whose target (or curve owner) was
// destroyed is dropped without any callback, as they would most likely reach into what is gone.

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>

namespace engine
{
namespace detail
{
struct TweenSlot;
}

class Tween
{
public:
    using Callback = InplaceFunction<void()>;

    Tween() = default;

    // Neither finished nor killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    // Seconds before the first loop starts; the start value is read when the delay has passed.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // The curve's value at the linear progress (0..1) is the eased progress. The curve must outlive
    // the tween: name its owner, and the tween stops when the owner is destroyed.
    Tween& SetEase(const AnimationCurve& curve, const Object* curveOwner);
    // Plays `loops` times (-1: forever; 0 counts as 1). A tween inside a sequence loops a finite
    // number of times; a sequence loops Restart or Yoyo (Incremental plays as Restart).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Game time (the default) or real time; ignored inside a sequence, which sets the clock.
    Tween& SetTime(TweenTime clock);
    // The tween stops, without callbacks, once `target` is destroyed (one target a tween; a
    // transform tween also stops with its transform, whatever its target).
    Tween& SetTarget(const Object* target);
    Tween& OnComplete(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnKill(Callback callback);

    void Pause();
    void Play();
    // Ends the tween where it stands (OnKill runs), or at its end with `complete`.
    void Kill(bool complete = false);
    // Jumps to the end of the last loop (of the current loop when looping forever), runs
    // OnStepComplete, OnComplete and OnKill, and ends the tween.
    void Complete();

    // Seconds played since the start, delay included (0 inside a sequence).
    float Elapsed() const;
    int CompletedLoops() const;
    // One loop, without the delay (for a sequence, its timeline).
    float Duration() const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(uint32_t index, uint32_t generation) : m_Index(index), m_Generation(generation) {}
    detail::TweenSlot* Slot() const;
    // The slot, when it may still be set up (active, not yet inside a sequence's playing).
    detail::TweenSlot* Settable(const char* what) const;

    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};
} // namespace engine
