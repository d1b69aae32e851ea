/*
 * Turns each kind of animation request into a filled-in pool slot and a handle to it. StartIn
 * picks the scene, takes a slot from that scene's TweenSystem and sets what all kinds share;
 * StartOn adds the transform and end value; the public methods then write what is particular to
 * their kind. A failed start travels back as index 0 and becomes an empty handle, so slot fields
 * are written only after checking for it.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <string>

namespace engine
{
using detail::TweenKind;
using detail::TweenPool;
using detail::TweenSlot;

namespace
{
// A null target fails both casts and falls through to the active scene, as does an object that is
// neither a component nor a game object. A component or game object without a scene gives null
// instead, with no fallback.
Scene* SceneOf(const Object* target)
{
    if (const auto* component = dynamic_cast<const Component*>(target))
        return component->GetScene();
    if (const auto* object = dynamic_cast<const GameObject*>(target))
        return object->GetScene();
    return Scene::Active();
}

// A new slot in the scene of `target` (the active scene without one), or 0.
uint32_t StartIn(const Object* target, TweenKind kind, float duration, const char* what)
{
    Scene* scene = SceneOf(target);
    if (!scene)
    {
        Log::Error(std::string("Tweens::") + what + ": no scene to play in (no target and no active scene)");
        return 0;
    }
    const uint32_t index = TweenSystem::Of(*scene).Start();
    TweenSlot& s = TweenPool::At(index);
    s.kind = kind;
    // Written so that negative and NaN durations both become 0.
    s.duration = duration > 0.0f ? duration : 0.0f;
    if (target)
    {
        s.hasTarget = true;
        s.target = target->GetHandle();
    }
    return index;
}

uint32_t StartOn(Transform* transform, TweenKind kind, const Vector3& end, float duration, const char* what)
{
    if (!transform)
    {
        Log::Error(std::string("Tweens::") + what + ": no transform to animate");
        return 0;
    }
    // The transform is passed as the target too, so the tween plays in the transform's scene and
    // is bound to it from the start.
    const uint32_t index = StartIn(transform, kind, duration, what);
    if (index != 0)
    {
        TweenSlot& s = TweenPool::At(index);
        s.endValue = end;
        s.transform = transform;
        s.transformHandle = transform->GetHandle();
    }
    return index;
}
} // namespace

Tween Tweens::Wrap(uint32_t index)
{
    // The generation ties the handle to this use of the slot. Once the slot is freed its
    // generation moves on, and the old handle no longer finds a tween that reuses the index.
    return index == 0 ? Tween{} : Tween(index, TweenPool::At(index).generation);
}

Tween Tweens::Move(Transform* transform, const Vector3& end, float duration)
{
    return Wrap(StartOn(transform, TweenKind::Position, end, duration, "Move"));
}

Tween Tweens::MoveLocal(Transform* transform, const Vector3& end, float duration)
{
    return Wrap(StartOn(transform, TweenKind::LocalPosition, end, duration, "MoveLocal"));
}

Tween Tweens::MoveY(Transform* transform, float endY, float duration)
{
    return Wrap(StartOn(transform, TweenKind::PositionY, Vector3(0.0f, endY, 0.0f), duration, "MoveY"));
}

Tween Tweens::Rotate(Transform* transform, const Vector3& end, float duration, RotateMode mode)
{
    const uint32_t index = StartOn(transform, TweenKind::Rotation, end, duration, "Rotate");
    // Setting this after the start is soon enough, because a new slot is not advanced in the frame
    // that created it.
    if (index != 0)
        TweenPool::At(index).rotateMode = mode;
    return Wrap(index);
}

Tween Tweens::RotateLocal(Transform* transform, const Vector3& end, float duration, RotateMode mode)
{
    const uint32_t index = StartOn(transform, TweenKind::LocalRotation, end, duration, "RotateLocal");
    if (index != 0)
        TweenPool::At(index).rotateMode = mode;
    return Wrap(index);
}

Tween Tweens::Scale(Transform* transform, const Vector3& end, float duration)
{
    return Wrap(StartOn(transform, TweenKind::LocalScale, end, duration, "Scale"));
}

Tween Tweens::Jump(Transform* transform, const Vector3& end, float height, int jumps, float duration)
{
    const uint32_t index = StartOn(transform, TweenKind::Jump, end, duration, "Jump");
    if (index != 0)
    {
        TweenPool::At(index).jumpHeight = height;
        // At least one hop: 0 or -3 jumps become 1.
        TweenPool::At(index).jumpCount = jumps > 0 ? jumps : 1;
    }
    return Wrap(index);
}

Tween Tweens::Value(const Vector4& from, const Vector4& to, float duration, InplaceFunction<void(const Vector4&)> setter)
{
    // Without a target, the tween goes to the active scene and starts unbound, so Tweens::Kill
    // does not find it until a target is set.
    const uint32_t index = StartIn(nullptr, TweenKind::Value, duration, "value tween");
    if (index != 0)
    {
        TweenSlot& s = TweenPool::At(index);
        s.from = from;
        s.to = to;
        s.setter = std::move(setter);
    }
    return Wrap(index);
}

Tween Tweens::DelayedCall(float delay, Tween::Callback call, TweenTime clock)
{
    // The tween has no duration, so the delay is its whole length and the call is its completion
    // callback. A negative delay becomes 0, but even then the frame pass skips the tween in the
    // frame that started it.
    const uint32_t index = StartIn(nullptr, TweenKind::Empty, 0.0f, "DelayedCall");
    if (index != 0)
    {
        TweenSlot& s = TweenPool::At(index);
        s.delay = delay > 0.0f ? delay : 0.0f;
        s.realTime = clock == TweenTime::Real;
        s.onComplete = std::move(call);
    }
    return Wrap(index);
}

Sequence Tweens::NewSequence(const Object* target)
{
    const uint32_t index = StartIn(target, TweenKind::Sequence, 0.0f, "NewSequence");
    return index == 0 ? Sequence{} : Sequence(index, TweenPool::At(index).generation);
}

int Tweens::Kill(const Object* target, bool complete)
{
    // Checked here because SceneOf would answer null with the active scene, and the handle below
    // needs a real object.
    if (!target)
        return 0;
    Scene* scene = SceneOf(target);
    if (!scene)
        return 0;
    const Handle h = target->GetHandle();
    // Looks only in the scene the target is in now. Of makes a system if the scene has none, and
    // the count is then 0.
    return TweenSystem::Of(*scene).KillBound(h.slot, h.generation, complete);
}

int Tweens::RunningCount(Scene& scene) { return TweenSystem::Of(scene).RunningCount(); }

// Clamped before the cast, since -1 would otherwise wrap to 4294967295 tweens.
void Tweens::Reserve(Scene& scene, int count) { TweenSystem::Of(scene).Reserve(static_cast<uint32_t>(std::max(0, count))); }
} // namespace engine
