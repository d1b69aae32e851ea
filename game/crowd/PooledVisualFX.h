#pragma once
// PooledVisualFX: a pooled particle effect (a death puff, a multiplication flash) that goes back
// to its pool by itself when its particles stop.
//
// Play() plays m_FX with its child systems. When the system reports that it and its children have
// stopped and hold no particle (its onStopped, raised whatever its stop action), the effect returns
// m_PoolObject to its pool. Playing again while it plays starts it over. Deactivating the copy (a pool
// clearing everything) stops it without a second return.
//
// An effect without a particle system is a bare timer: it returns m_Lifetime seconds of game time
// after Play. The timer is checked in Update rather than waited for in a routine: hundreds of
// effects play at once in a big fight, and every new peak of running routines would grow the
// scheduler.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"

class PoolDatas;
class PoolObject;

class PooledVisualFX : public engine::Component
{
public:
    VARNOCK_FIELDS(PooledVisualFX);

    // ---- tunable ----
    engine::Ref<engine::ParticleSystem> m_FX; // on this object or one of its children
    engine::Ref<PoolObject> m_PoolObject;
    // Without m_FX: seconds from Play to the return to the pool.
    float m_Lifetime = 0.5f;

    // The pool it was taken from; set by Init.
    engine::Ref<PoolDatas> PoolData;

    PooledVisualFX() = default;
    PooledVisualFX(const PooledVisualFX& other);
    ~PooledVisualFX() override;

    void Awake() override;
    void Update() override;
    void OnDisable() override { m_Playing = false; }

    void Init(PoolDatas* _Data);
    void Play();
    bool IsPlaying() const { return m_Playing; }
    // How many times Play ran (for tools and tests).
    int PlayCount() const { return m_Plays; }

private:
    void Listen(engine::ParticleSystem* _FX); // onStopped of _FX (only) reaches OnFXStopped
    void OnFXStopped(engine::ParticleSystem* _FX);
    void OnStopped();

    engine::Ref<engine::ParticleSystem> m_Listened; // the system whose onStopped reaches OnFXStopped
    float m_EndTime = 0.0f;
    bool m_Playing = false;
    int m_Plays = 0;
};
