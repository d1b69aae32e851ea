/*
 * Runs coroutines in step with the frame loop. Starting a routine gives it a scheduler entry and
 * runs it to its first wait; the awaiters note in the promise what it waits for, and ResumeFrame
 * and ResumeFixed resume the entries whose wait is over. An awaited routine becomes a child entry
 * whose end resumes its parent. The free lists for coroutine frames are plain globals without a
 * lock, so routines must be created and destroyed on one thread.
 */
#include "engine/routine/Routine.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"

#include <cassert>
#include <cstdlib>
#include <exception>
#include <string>

namespace engine
{
namespace
{
// Size-bucketed free lists for coroutine frames: 64 B to 8 KiB in powers of two. Frames larger
// than that go to the heap directly.
constexpr int kBuckets = 8;
constexpr std::size_t kSmallest = 64;

// The link is stored in the free block itself, so the lists need no memory of their own.
struct FreeNode
{
    FreeNode* next;
};
FreeNode* g_Free[kBuckets] = {};

// Picks the smallest bucket that fits: 64 gives 0, 65 gives 1, 8192 gives 7, and 8193 gives -1 for
// the heap.
int BucketOf(std::size_t size)
{
    std::size_t cap = kSmallest;
    for (int b = 0; b < kBuckets; ++b, cap <<= 1)
        if (size <= cap)
            return b;
    return -1;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    int b = BucketOf(size);
    if (b < 0)
        return ::operator new(size);
    if (FreeNode* node = g_Free[b])
    {
        g_Free[b] = node->next;
        return node;
    }
    // Allocates the full bucket size, since the block may later serve a larger frame of the same
    // bucket: a 100-byte frame gets 128 bytes.
    return ::operator new(kSmallest << b);
}

void Routine::promise_type::operator delete(void* p, std::size_t size)
{
    // The size is the one operator new was given, so it leads back to the same bucket. Bucketed
    // blocks stay on the list for reuse and do not return to the heap.
    int b = BucketOf(size);
    if (b < 0)
    {
        ::operator delete(p);
        return;
    }
    auto* node = static_cast<FreeNode*>(p);
    node->next = g_Free[b];
    g_Free[b] = node;
}

void Routine::ReserveFrames(int framesPerSize)
{
    for (int b = 0; b < kBuckets; ++b)
    {
        // Only free blocks count towards the target, not those in use. With empty lists, each unit
        // of framesPerSize costs 64 + 128 + ... + 8192 = 16320 bytes.
        int free = 0;
        for (const FreeNode* node = g_Free[b]; node; node = node->next)
            ++free;
        for (int i = free; i < framesPerSize; ++i)
        {
            auto* node = static_cast<FreeNode*>(::operator new(kSmallest << b));
            node->next = g_Free[b];
            g_Free[b] = node;
        }
    }
}

void Routine::promise_type::unhandled_exception()
{
    try
    {
        // Rethrows the current exception to learn its type. As it is swallowed here, the coroutine
        // still counts as done and a waiting parent goes on.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    }
    catch (...)
    {
        Log::Error("A routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = other.m_Handle;
        other.m_Handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (m_Handle)
        m_Handle.destroy(); // never started
}

bool Routine::await_suspend(Handle parent)
{
    auto& pp = parent.promise();
    RoutineScheduler* scheduler = pp.scheduler;
    assert(scheduler && "co_await of a routine outside a started routine");
    RoutineScheduler::Entry* self = scheduler->Find(pp.self);
    // Read before Allocate, which may grow m_Entries and leave self dangling.
    const Component* owner = self ? self->owner : nullptr;

    RoutineHandle child = scheduler->Allocate(owner, Release());
    scheduler->m_Entries[child.index].parent = pp.self;
    pp.waitKind = WaitKind::Child;
    pp.child = child;
    // The parent is still marked as resuming while the child runs, so Finish does not resume it
    // and Kill only flags it; pp stays valid after this call.
    scheduler->Resume(child.index);

    // The child may have finished at once (then the parent goes on without suspending), or the
    // parent may have been stopped while the child ran (then it suspends and is destroyed).
    RoutineScheduler::Entry* parentEntry = scheduler->Find(pp.self);
    // The wait kind is left at Child, so the Kill that follows in Resume also stops the child.
    if (parentEntry && parentEntry->stopRequested)
        return true;
    if (!scheduler->IsRunning(child))
    {
        pp.waitKind = WaitKind::None;
        return false;
    }
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) noexcept
{
    auto& p = h.promise();
    p.waitKind = WaitKind::NextFrame;
    // Waiting for the next frame number keeps this frame's pass from resuming a routine that began
    // its wait earlier in the same frame.
    p.waitFrame = Time::frameCount() + 1;
}

void WaitForSeconds::await_suspend(Routine::Handle h) noexcept
{
    auto& p = h.promise();
    p.waitKind = WaitKind::GameTime;
    // Even a wait of zero seconds lasts until the next frame.
    p.waitFrame = Time::frameCount() + 1;
    p.waitUntil = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) noexcept
{
    auto& p = h.promise();
    p.waitKind = WaitKind::RealTime;
    p.waitFrame = Time::frameCount() + 1;
    p.waitUntil = Time::realtimeAsDouble() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h)
{
    auto& p = h.promise();
    p.waitKind = WaitKind::Condition;
    p.waitFrame = Time::frameCount() + 1;
    p.condition = std::move(predicate);
    // WaitUntil and WaitWhile share one wait kind and differ only in the predicate result that
    // ends the wait.
    p.conditionValue = true;
}

void WaitWhile::await_suspend(Routine::Handle h)
{
    auto& p = h.promise();
    p.waitKind = WaitKind::Condition;
    p.waitFrame = Time::frameCount() + 1;
    p.condition = std::move(predicate);
    p.conditionValue = false;
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) noexcept { h.promise().waitKind = WaitKind::FixedUpdate; }

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

// Takes ownership of the frame but does not run it. Entry pointers taken before the call may be
// stale after it.
RoutineHandle RoutineScheduler::Allocate(const Component* owner, Routine::Handle frame)
{
    uint32_t index;
    if (!m_Free.empty())
    {
        index = m_Free.back();
        m_Free.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(m_Entries.size());
        m_Entries.emplace_back();
        // Every entry may end up on the free list: keep room for all of them, so that finishing
        // a routine never allocates.
        if (m_Free.capacity() < m_Entries.capacity())
            m_Free.reserve(m_Entries.capacity());
    }
    Entry& e = m_Entries[index];
    e.frame = frame;
    e.owner = owner;
    e.parent = {};
    e.live = true;
    e.resuming = false;
    e.stopRequested = false;
    ++m_Running;
    // The generation was raised when the slot was last freed, so handles to its former routine no
    // longer match.
    RoutineHandle handle{index, e.generation};
    frame.promise().scheduler = this;
    frame.promise().self = handle;
    return handle;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle)
{
    if (handle.index >= m_Entries.size())
        return nullptr;
    Entry& e = m_Entries[handle.index];
    return e.live && e.generation == handle.generation ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const
{
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle) != nullptr; }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine)
{
    if (!routine)
        return {};
    RoutineHandle handle = Allocate(owner, routine.Release());
    Resume(handle.index);
    // A routine that ended during its first run yields an empty handle.
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Resume(uint32_t index)
{
    Routine::Handle frame = m_Entries[index].frame;
    // While this is set, Kill defers: destroying a coroutine that is executing is undefined
    // behaviour.
    m_Entries[index].resuming = true;
    frame.promise().waitKind = WaitKind::None;
    frame.resume(); // may start routines and so move m_Entries
    Entry& e = m_Entries[index];
    e.resuming = false;
    if (e.stopRequested)
        Kill(index);
    else if (frame.done())
        Finish(index);
}

void RoutineScheduler::Finish(uint32_t index)
{
    // Copied before Kill frees the slot, because a destructor run there may start a routine that
    // reuses it.
    RoutineHandle parent = m_Entries[index].parent;
    Kill(index);
    // A parent still resuming is inside await_suspend, which sees that the child is gone and
    // carries on by itself.
    if (Entry* p = Find(parent); p && !p->resuming && p->frame.promise().waitKind == WaitKind::Child)
        Resume(parent.index);
}

void RoutineScheduler::Kill(uint32_t index)
{
    Entry& e = m_Entries[index];
    if (!e.live)
        return;
    if (e.resuming)
    {
        e.stopRequested = true;
        return;
    }
    Routine::Handle frame = e.frame;
    // Read now, as the promise goes away with the frame.
    RoutineHandle child = frame.promise().waitKind == WaitKind::Child ? frame.promise().child : RoutineHandle{};
    // The slot is released before the frame is destroyed, so a local's destructor that stops this
    // same handle finds nothing and the frame is not destroyed twice.
    e.live = false;
    e.frame = {};
    e.owner = nullptr;
    ++e.generation;
    if (e.generation == 0)
        e.generation = 1;
    m_Free.push_back(index);
    --m_Running;
    if (Entry* c = Find(child))
        Kill(static_cast<uint32_t>(c - m_Entries.data()));
    frame.destroy(); // runs the locals' destructors; may stop other routines
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (Find(handle))
        Kill(handle.index);
}

void RoutineScheduler::StopAll(const Component* owner)
{
    // The size is read again at each step because destructors may start routines. A routine that
    // stops its own owner's routines is only flagged here and ends once it next suspends.
    for (uint32_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].live && m_Entries[i].owner == owner)
            Kill(i);
}

void RoutineScheduler::StopEverything()
{
    for (uint32_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].live)
            Kill(i);
}

bool RoutineScheduler::IsReady(const Entry& e, bool fixedPass) const
{
    const auto& p = e.frame.promise();
    // The two passes share no wait kind. A Child wait is ready in neither, since Finish resumes
    // it.
    if (fixedPass)
        return p.waitKind == WaitKind::FixedUpdate;
    uint64_t frame = Time::frameCount();
    switch (p.waitKind)
    {
    case WaitKind::NextFrame:
        return frame >= p.waitFrame;
    case WaitKind::GameTime:
        // The tolerance lets a clock that falls just short of the target through rounding still
        // count as there.
        return frame >= p.waitFrame && Time::timeAsDouble() + kTimeTolerance >= p.waitUntil;
    case WaitKind::RealTime:
        return frame >= p.waitFrame && Time::realtimeAsDouble() + kTimeTolerance >= p.waitUntil;
    case WaitKind::Condition:
        // The predicate is not called before the wait's frame is reached; an empty one counts as
        // met.
        return frame >= p.waitFrame && (!p.condition || p.condition() == p.conditionValue);
    default:
        return false;
    }
}

void RoutineScheduler::ResumeFrame()
{
    // The count is taken once, so entries appended during the pass wait for the next one. A new
    // routine in a reused slot may still be visited, but its frame number holds it back.
    const uint32_t count = static_cast<uint32_t>(m_Entries.size());
    for (uint32_t i = 0; i < count; ++i)
    {
        const Entry& e = m_Entries[i];
        if (e.live && !e.resuming && !e.stopRequested && IsReady(e, false))
            Resume(i);
    }
}

void RoutineScheduler::ResumeFixed()
{
    // Each slot is visited once, so a loop that awaits the fixed update advances one round per
    // call.
    const uint32_t count = static_cast<uint32_t>(m_Entries.size());
    for (uint32_t i = 0; i < count; ++i)
    {
        const Entry& e = m_Entries[i];
        if (e.live && !e.resuming && !e.stopRequested && IsReady(e, true))
            Resume(i);
    }
}
} // namespace engine
