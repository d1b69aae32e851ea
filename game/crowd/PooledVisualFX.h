#pragma once
// PooledVisualFX: a pooled short effect (a death puff, a multiplication flash) that goes back to
// its pool by itself once it has played.
//
// Until particle systems exist, the effect's particles are its lifetime: Play() runs for
// m_Lifetime seconds of game time, then the effect stops and returns m_PoolObject to its pool.
// Playing again while it plays restarts the lifetime. Deactivating the copy (a pool clearing
// everything) stops it without a second return.
//
// The lifetime is checked in Update rather than waited for in a routine: hundreds of effects play
// at once in a big fight, and every new peak of running routines would grow the scheduler.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class PoolDatas;
class PoolObject;

class PooledVisualFX : public engine::Component
{
public:
    VARNOCK_FIELDS(PooledVisualFX);

    // ---- tunable ----
    engine::Ref<PoolObject> m_PoolObject;
    // Seconds from Play to the return to the pool.
    float m_Lifetime = 0.5f;

    // The pool it was taken from; set by Init.
    engine::Ref<PoolDatas> PoolData;

    void Update() override;
    void OnDisable() override { m_Playing = false; }

    void Init(PoolDatas* _Data);
    void Play();
    bool IsPlaying() const { return m_Playing; }
    // How many times Play ran (for tools and tests).
    int PlayCount() const { return m_Plays; }

private:
    void OnStopped();

    float m_EndTime = 0.0f;
    bool m_Playing = false;
    int m_Plays = 0;
};
