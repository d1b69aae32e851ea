/*
 * Keeps one scene's top-level tweens as a list of pool indices and plays them once a frame in two
 * passes. The first pass advances tweens and may run callbacks; the second frees the killed ones
 * and closes the gaps. Between passes the list can name slots that have ended or joined a
 * sequence, so its readers check the slot's state before using it.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Scene.h"
#include "engine/loop/Time.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/TweenPlayer.h"

namespace engine
{
using detail::TweenPlayer;
using detail::TweenPool;
using detail::TweenSlot;
using detail::TweenState;

TweenSystem::TweenSystem(Scene& scene) : m_Scene(&scene) {}

TweenSystem::~TweenSystem()
{
    // An entry may name a slot that is no longer this system's top-level tween, so only slots
    // still playing for this system are freed.
    for (uint32_t index : m_Playing)
        if (TweenPool::At(index).state == TweenState::Playing && TweenPool::At(index).system == this)
            TweenPlayer::FreeTree(index);
}

TweenSystem& TweenSystem::Of(Scene& scene) { return scene.GetOrAddSystem<TweenSystem>(); }

void TweenSystem::Reserve(uint32_t count)
{
    TweenPool::Reserve(count);
    m_Playing.reserve(TweenPool::Capacity());
}

uint32_t TweenSystem::Start()
{
    const uint32_t index = TweenPool::Allocate();
    TweenSlot& s = TweenPool::At(index);
    s.state = TweenState::Playing;
    s.system = this;
    s.createdFrame = Time::frameCount();
    // Capacity follows the pool's, so the list reallocates when the pool has grown rather than as
    // tweens pile up.
    if (m_Playing.capacity() < TweenPool::Capacity())
        m_Playing.reserve(TweenPool::Capacity());
    m_Playing.push_back(index);
    return index;
}

void TweenSystem::FrameUpdate()
{
    const uint64_t frame = Time::frameCount();
    const float gameDelta = Time::deltaTime();
    const float realDelta = Time::unscaledDeltaTime();
    // Tweens started by a callback during the pass sit past `n` and first play next frame.
    const std::size_t n = m_Playing.size();
    // Walks by position, not iterator: a callback may call Start, whose push_back can move the
    // list's storage.
    for (std::size_t k = 0; k < n; ++k)
    {
        const uint32_t index = m_Playing[k];
        TweenSlot& s = TweenPool::At(index);
        if (s.state != TweenState::Playing || s.killed)
            continue;
        if (!TweenPlayer::TargetsAlive(s))
        {
            TweenPlayer::Drop(index);
            continue;
        }
        if (s.paused || s.createdFrame == frame)
            continue;
        TweenPlayer::Advance(index, s.realTime ? realDelta : gameDelta);
    }

    // Free what ended, keep the start order of the rest. Entries of tweens that went into a
    // sequence are dropped; nothing is allocated here, so no freed slot can come back meanwhile.
    std::size_t kept = 0;
    // Compacts in place: `kept` never passes `k`. With 5, 8, 9 and 8 killed, 9 moves to position 1
    // and the list shrinks to two.
    for (std::size_t k = 0; k < m_Playing.size(); ++k)
    {
        const uint32_t index = m_Playing[k];
        TweenSlot& s = TweenPool::At(index);
        if (s.state != TweenState::Playing || s.system != this)
            continue;
        if (s.killed)
            TweenPlayer::FreeTree(index);
        else
            m_Playing[kept++] = index;
    }
    m_Playing.resize(kept);
}

int TweenSystem::RunningCount() const
{
    int count = 0;
    for (uint32_t index : m_Playing)
    {
        const TweenSlot& s = TweenPool::At(index);
        count += (s.state == TweenState::Playing && s.system == this && !s.killed) ? 1 : 0;
    }
    return count;
}

int TweenSystem::KillBound(uint32_t targetSlot, uint32_t targetGeneration, bool complete)
{
    const Handle target{targetSlot, targetGeneration};
    int count = 0;
    // Fixed before any callback runs, so tweens that a callback starts on the same target are left
    // alone.
    const std::size_t n = m_Playing.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        const uint32_t index = m_Playing[k];
        TweenSlot& s = TweenPool::At(index);
        if (s.state != TweenState::Playing || s.system != this || s.killed)
            continue;
        // Either binding is enough, and a tween matching by both still counts once.
        const bool bound = (s.hasTarget && s.target == target) || (s.transform && s.transformHandle == target);
        if (!bound)
            continue;
        ++count;
        if (complete)
            TweenPlayer::Complete(index);
        else
            TweenPlayer::Kill(index);
    }
    return count;
}
} // namespace engine
