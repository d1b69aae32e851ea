#pragma once
// TweenPlayer: how a tween's time becomes values: loops, delays, eases, sequences and their
// timelines, completion and killing. Internal to engine/tween; the slots are in TweenInternal.h.

#include <cstdint>

namespace engine::detail
{
struct TweenSlot;

class TweenPlayer
{
public:
    // A top-level tween advanced by `deltaTime` seconds of its clock.
    static void Advance(uint32_t index, float deltaTime);
    // To the end, then OnStepComplete, OnComplete and OnKill.
    static void Complete(uint32_t index);
    // OnKill (once) and marked for freeing; a sequence's tweens are killed with it.
    static void Kill(uint32_t index);
    // Marked for freeing without callbacks (its target is gone).
    static void Drop(uint32_t index);
    // Frees a slot and the tweens of a sequence, without callbacks.
    static void FreeTree(uint32_t index);

    static bool TargetsAlive(const TweenSlot& slot);
    // Delay plus every loop; a tween looping forever counts one loop.
    static float Span(const TweenSlot& slot);

private:
    static void PlayTo(uint32_t index, float elapsed);
    static void Finish(uint32_t index);
    static void Render(uint32_t index, int loop, float loopTime);
    static void RenderTweener(TweenSlot& slot, int loop, float loopTime);
    static void Capture(TweenSlot& slot);
    static void PlaySequence(uint32_t index, int loop, float loopTime);
    static void Rewind(uint32_t sequence);
    static void PlayChild(uint32_t index, float local);
};
} // namespace engine::detail
