#pragma once
// PooledVisualFX: a pooled particle effect that gives itself back to its pool when its particles
// have stopped, so its user only takes, places and plays it:
//
//   PooledVisualFX* fx = hitEffect->Get<PooledVisualFX>(true);
//   fx->m_PoolObject->transform()->SetPosition(where);
//   fx->Init(hitEffect);
//   fx->Play();
//
// It listens to m_FX's stop report; a system set to report nothing (stop action None) is switched
// to report back when the effect is created.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"

class PoolDatas;
class PoolObject;

class PooledVisualFX : public engine::Component
{
    VARNOCK_FIELDS(PooledVisualFX);

public:
    PooledVisualFX() = default;
    // A copy is not subscribed to anything yet.
    PooledVisualFX(const PooledVisualFX& other) : Component(other), m_FX(other.m_FX), m_PoolObject(other.m_PoolObject) {}
    ~PooledVisualFX() override;

    // Authored
    engine::Ref<engine::ParticleSystem> m_FX;
    engine::Ref<PoolObject> m_PoolObject;

    // The pool the effect was taken from (set by Init).
    PoolDatas* PoolData() const;
    void Init(PoolDatas* _Data);
    // Plays m_FX and its child systems.
    void Play();

    void Awake() override;
    void OnDestroy() override { Unsubscribe(); }
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnFXStopped(engine::ParticleSystem* system);
    void Unsubscribe();

    engine::Ref<PoolDatas> m_PoolData;
    engine::Ref<engine::ParticleSystem> m_Subscribed;
};
