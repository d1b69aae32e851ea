#pragma once
// The tweens' storage: one process-wide pool of slots in fixed blocks (a slot never moves, so a
// callback may start tweens while a slot is being played), a free list, and a generation per slot
// so that a handle to a finished tween reads as inactive. Only engine/tween includes this.

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"
#include "engine/tween/TweenTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class TweenSystem;
class Transform;

namespace detail
{
enum class TweenKind : uint8_t
{
    Empty,         // nothing to animate (a delayed call)
    Position,      // world position
    LocalPosition,
    PositionY,     // world height only
    Rotation,      // world rotation
    LocalRotation,
    LocalScale,
    Jump,          // world position with hops
    Value,         // a setter of up to four floats
    Sequence,
    Callback,      // a call inside a sequence
};

enum class TweenState : uint8_t
{
    Free,
    Playing, // in its system's list
    Child,   // owned by a sequence
};

// Laid out for the frame's pass: what every playing tween reads each frame fills the first cache
// line, its values the second; callbacks and the sequence links come after.
struct alignas(64) TweenSlot
{
    uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Empty;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    bool realTime = false;
    bool paused = false;
    bool captured = false;  // the start value was read (tweener) or the first frame played (sequence)
    bool killed = false;    // waits for its system's pass to be freed
    bool completed = false; // OnComplete ran (or the tween was killed before its end)
    bool hasTarget = false;
    bool hasCurveOwner = false;

    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;        // -1: forever
    float elapsed = 0.0f; // since the start, delay included (tweens at the top level)
    int completedLoops = 0;
    Transform* transform = nullptr; // what a transform tween moves, valid while `transformHandle` is
    Handle transformHandle;
    Handle target; // the object whose destruction stops the tween
    uint64_t createdFrame = 0;

    Vector4 from{0.0f}; // position, Euler angles, quaternion (x, y, z, w), scale or value
    Vector4 to{0.0f};
    Vector3 endValue{0.0f}; // the authored end, applied to the start value once captured
    float jumpHeight = 0.0f;
    int jumpCount = 1;
    TweenSystem* system = nullptr;
    Handle curveOwner;                     // the owner of `curve`, whose destruction stops the tween
    const AnimationCurve* curve = nullptr; // the ease, when set

    InplaceFunction<void()> onComplete;
    InplaceFunction<void()> onKill;
    InplaceFunction<void()> onStepComplete;
    InplaceFunction<void(const Vector4&)> setter; // Value tweens; the callback of a Callback slot uses onComplete

    // Sequences and their children, as an intrusive list in insertion order.
    uint32_t parent = 0;
    uint32_t firstChild = 0;
    uint32_t lastChild = 0;
    uint32_t next = 0;
    uint32_t prev = 0;
    float startTime = 0.0f;   // in the parent's timeline
    float lastLocal = -1.0f;  // the local time last played by the parent in this loop; -1: not yet
    float lastStart = 0.0f;   // of a sequence: where the last appended or inserted child starts
    float prevTime = -1.0f;   // of a sequence: its timeline position last played in this loop
    int playedLoop = -1;      // of a sequence: the loop last played
};

class TweenPool
{
public:
    static constexpr uint32_t kBlockSize = 256;

    // A fresh slot (index > 0), or its current contents reset; grows by one block when empty.
    static uint32_t Allocate();
    // Grows the pool until `count` tweens fit at once (it never shrinks).
    static void Reserve(uint32_t count);
    // Back to the free list: callbacks destroyed, generation advanced (handles go stale).
    static void Free(uint32_t index);
    static TweenSlot& At(uint32_t index)
    {
        return (*s_Blocks[index / kBlockSize])[index % kBlockSize];
    }
    // The slot behind a handle, or null when the handle is stale or the slot free.
    static TweenSlot* Find(uint32_t index, uint32_t generation);
    static uint32_t Capacity() { return static_cast<uint32_t>(s_Blocks.size()) * kBlockSize; }

private:
    static void Grow();

    using Block = std::array<TweenSlot, kBlockSize>;
    static inline std::vector<std::unique_ptr<Block>> s_Blocks;
    static inline std::vector<uint32_t> s_Free;
};
} // namespace detail
} // namespace engine
