#pragma once
// Sequence: a tween made of tweens laid on one timeline, plus intervals and calls.
//
//     Sequence s = Tweens::NewSequence(this);        // stops when `this` is destroyed
//     s.Append(Tweens::RotateLocal(arm, end, 1.0f).SetDelay(0.5f))
//      .Append(Tweens::RotateLocal(arm, start, 1.0f).SetDelay(0.5f));
//     s.SetLoops(-1);
//
// Append puts a tween at the end of the timeline, Join at the start of the last one appended or
// inserted, Insert at a given time; a tween's place spans its delay and all its loops. Intervals
// lengthen the timeline; calls run when the timeline passes their time (also when playing
// backwards in a Yoyo loop). A tween put in a sequence belongs to it: its own handle stays
// readable, but Kill, Complete and further settings on it are refused with a warning. The
// sequence plays linearly (its tweens carry their eases) and is built before it first plays; a
// tween that already played cannot be added.
//
// Each restarted loop first rewinds the tweens that played, last first, to their start values, so
// the timeline's start looks the same every loop. Start values are read once, when a tween first
// plays; a later tween on the same property therefore starts where the earlier one ended.

#include "engine/tween/Tween.h"

namespace engine
{
class Sequence : public Tween
{
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already in the sequence later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float time, Callback callback);

private:
    friend class Tweens;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
    Sequence& Place(float time, Tween tween, bool moveCursor);
};
} // namespace engine
