#pragma once
// Routines: work that spans frames, written as C++20 coroutines.
//
//   Routine Blink(float period) {
//       for (;;) { Toggle(); co_await WaitForSeconds(period); }
//   }
//   RoutineHandle h = StartRoutine(Blink(0.5f));   // from a Component
//
// A routine runs synchronously from StartRoutine until its first co_await, then resumes in the
// routine pass of a later frame (after every Update, before LateUpdate), or after the physics step
// for WaitForFixedUpdate. Waits:
//   co_await NextFrame();                 the next frame
//   co_await WaitForSeconds(s);           game time (scaled) has advanced by s, at least one frame
//   co_await WaitForSecondsRealtime(s);   real time likewise
//   co_await WaitUntil(pred) / WaitWhile  pred checked once per frame, from the next frame on
//   co_await WaitForFixedUpdate();        after the next physics step
//   co_await OtherRoutine(...);           runs it at once; resumes in the same pass it finishes
// A routine belongs to the component that started it and stops (its frame is destroyed, so its
// locals' destructors run) when stopped by handle, by StopAllRoutines, or when the component is
// disabled or destroyed. Frames come from a size-bucketed free list: after warm-up, starting and
// running routines does not touch the heap.

#include "engine/routine/Coroutine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine
{
class Component;
class RoutineScheduler;

struct RoutineHandle
{
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

enum class WaitKind : uint8_t
{
    None,       // ready now (just started or just finished a child)
    NextFrame,
    GameTime,
    RealTime,
    Condition,
    FixedUpdate,
    Child,
};

class Routine
{
public:
    struct promise_type
    {
        WaitKind waitKind = WaitKind::None;
        bool conditionValue = true; // WaitUntil waits for true, WaitWhile for false
        double waitUntil = 0.0;     // game or real time at which the wait ends
        uint64_t waitFrame = 0;     // the wait cannot end before this frame
        std::function<bool()> condition;
        RoutineHandle child;
        RoutineScheduler* scheduler = nullptr;
        RoutineHandle self;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Tops the free lists up to `framesPerSize` frames of every pooled size, so that a peak of
    // routines running at once later in play takes frames instead of allocating them.
    static void ReserveFrames(int framesPerSize);

    // Hands the frame over (to the scheduler); the Routine is empty afterwards.
    Handle Release()
    {
        Handle h = m_Handle;
        m_Handle = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(m_Handle); }

    // `co_await child` inside another routine
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle m_Handle;
};

namespace detail
{
template <class Setter>
struct WaitAwaiter
{
    Setter set;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { set(h.promise()); }
    void await_resume() const noexcept {}
};
} // namespace detail

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSeconds
{
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime
{
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil
{
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile
{
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Owns every running routine of one scene. The frame loop calls ResumeFrame() after Update and
// ResumeFixed() after each physics step.
class RoutineScheduler
{
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine until its first wait. Returns an invalid handle when it finished at once.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const { return m_Running; }

    void ResumeFrame();
    void ResumeFixed();

    // Room for n routines at once, so reaching a new peak does not allocate.
    void Reserve(std::size_t n)
    {
        m_Entries.reserve(n);
        m_Free.reserve(n);
    }

private:
    friend class Routine;
    struct Entry
    {
        Routine::Handle frame;
        const Component* owner = nullptr;
        RoutineHandle parent; // set when this routine is awaited by another
        uint32_t generation = 1;
        bool live = false;
        bool resuming = false;     // its frame is executing: destroy later, never now
        bool stopRequested = false;
    };

    RoutineHandle Allocate(const Component* owner, Routine::Handle frame);
    Entry* Find(RoutineHandle handle);
    const Entry* Find(RoutineHandle handle) const;
    bool IsReady(const Entry& e, bool fixedPass) const;
    // Resumes an entry and follows up: destroys it when done or stopped, wakes its parent.
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void Kill(uint32_t index);

    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_Free;
    int m_Running = 0;
};
} // namespace engine
