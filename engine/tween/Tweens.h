#pragma once
// Tweens: the one header game code includes to animate over time. Tweens move, turn, scale and
// hop transforms, or feed any value to a setter; sequences chain them (Sequence.h); eases shape
// them (Ease.h); each returns a Tween handle (Tween.h).
//
// Driving. Every scene has one TweenSystem, made the first time a tween is started there; the
// frame loop advances it once per frame, after every component's Update and before the routines
// waiting for the next frame (loop/FrameLoop.h). Game-time tweens advance by the frame's scaled
// delta time (nothing at time scale 0), real-time ones by the unscaled frame time. A tween lives
// in the scene of its target; one without a target in the active scene.
//
// Targets. A tween on a transform stops, without callbacks, when the transform's object is
// destroyed; SetTarget binds any other tween likewise. Tweens::Kill(target) ends every tween bound
// to an object, as a component does in OnDisable / OnDestroy for the tweens it started.
//
// Cost. Tweens live in a pool that grows by blocks of 256 and never shrinks; after warm-up,
// starting, playing and finishing tweens allocates nothing. Callbacks and setters are stored in
// place, at most 48 bytes of captures each (InplaceFunction.h).

#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

#include <utility>

namespace engine
{
class Scene;

class Tweens
{
public:
    // World / local position to `end`.
    static Tween Move(Transform* transform, const Vector3& end, float duration);
    static Tween MoveLocal(Transform* transform, const Vector3& end, float duration);
    // World height to `endY`, the other axes left to whatever else moves them.
    static Tween MoveY(Transform* transform, float endY, float duration);
    // World / local rotation to the Euler angles `end` (degrees).
    static Tween Rotate(Transform* transform, const Vector3& end, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween RotateLocal(Transform* transform, const Vector3& end, float duration,
                             RotateMode mode = RotateMode::Shortest);
    // Local scale to `end`.
    static Tween Scale(Transform* transform, const Vector3& end, float duration);
    static Tween Scale(Transform* transform, float end, float duration) { return Scale(transform, Vector3(end), duration); }
    // World position to `end` in `jumps` hops of `height` above the straight line (a parabola per
    // hop, following the eased progress).
    static Tween Jump(Transform* transform, const Vector3& end, float height, int jumps, float duration);

    // A value from `from` to `to`, handed each frame to `setter` (a callable taking the value):
    // a label's number, an image's fill, a group's alpha, an anchored position, a colour.
    template <class F>
    static Tween Float(float from, float to, float duration, F&& setter)
    {
        return Value(Vector4(from, 0, 0, 0), Vector4(to, 0, 0, 0), duration,
                     [f = std::forward<F>(setter)](const Vector4& v) mutable { f(v.x); });
    }
    template <class F>
    static Tween Vector2To(const Vector2& from, const Vector2& to, float duration, F&& setter)
    {
        return Value(Vector4(from, 0, 0), Vector4(to, 0, 0), duration,
                     [f = std::forward<F>(setter)](const Vector4& v) mutable { f(engine::Vector2(v.x, v.y)); });
    }
    template <class F>
    static Tween Vector3To(const Vector3& from, const Vector3& to, float duration, F&& setter)
    {
        return Value(Vector4(from, 0), Vector4(to, 0), duration,
                     [f = std::forward<F>(setter)](const Vector4& v) mutable { f(engine::Vector3(v)); });
    }
    template <class F>
    static Tween ColorTo(const Color& from, const Color& to, float duration, F&& setter)
    {
        return Value(Vector4(from.r, from.g, from.b, from.a), Vector4(to.r, to.g, to.b, to.a), duration,
                     [f = std::forward<F>(setter)](const Vector4& v) mutable { f(Color{v.x, v.y, v.z, v.w}); });
    }

    // Runs `call` after `delay` seconds (OnComplete of an empty tween).
    static Tween DelayedCall(float delay, Tween::Callback call, TweenTime clock = TweenTime::Game);

    // An empty sequence bound to `target` (none: the active scene's, unbound).
    static Sequence NewSequence(const Object* target = nullptr);

    // Kills (or completes) every tween bound to `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    // Tweens playing in `scene` at the top level (a sequence counts once).
    static int RunningCount(Scene& scene);
    // Makes `scene`'s tween system and room for `count` tweens at once, so that the first tweens
    // of play (however late they come) allocate nothing.
    static void Reserve(Scene& scene, int count);

private:
    static Tween Wrap(uint32_t index);
    static Tween Value(const Vector4& from, const Vector4& to, float duration,
                       InplaceFunction<void(const Vector4&)> setter);
};
} // namespace engine
