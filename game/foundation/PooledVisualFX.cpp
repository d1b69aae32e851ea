/*
 * Returns a particle effect to its pool when its particle system reports a stop. Awake subscribes
 * to that report, Play starts the system, and OnFXStopped passes the stop on to the PoolObject.
 * The subscription is made with this object's pointer, so both OnDestroy and the destructor end
 * it.
 */
#include "game/foundation/PooledVisualFX.h"

#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolObject.h"

void PooledVisualFX::DescribeFields(engine::TypeBuilder<PooledVisualFX>& t)
{
    t.Field("m_FX", &PooledVisualFX::m_FX);
    t.Field("m_PoolObject", &PooledVisualFX::m_PoolObject);
    t.Validate([](const PooledVisualFX& fx, engine::Validation& v) {
        if (!fx.m_FX)
            v.Fault("/m_FX", "a pooled effect without a particle system", "a reference to its particle system");
        if (!fx.m_PoolObject)
            v.Fault("/m_PoolObject", "a pooled effect without its pool marker", "a reference to its PoolObject");
    });
}
VARNOCK_REGISTER_COMPONENT(PooledVisualFX, "PooledVisualFX");

PooledVisualFX::~PooledVisualFX()
{
    Unsubscribe();
}

PoolDatas* PooledVisualFX::PoolData() const
{
    return m_PoolData.Get();
}

void PooledVisualFX::Init(PoolDatas* _Data)
{
    m_PoolData = _Data;
}

void PooledVisualFX::Play()
{
    if (engine::ParticleSystem* fx = m_FX.Get())
        fx->Play(true);
}

void PooledVisualFX::Awake()
{
    engine::ParticleSystem* fx = m_FX.Get();
    if (!fx)
        return;
    if (fx->stopAction == engine::ParticleStopAction::None)
        fx->stopAction = engine::ParticleStopAction::Callback;
    fx->onStopped.Add(this, &PooledVisualFX::OnFXStopped);
    // Remembers the system actually subscribed to, so that Unsubscribe removes the listener from
    // the right one even if m_FX is changed later.
    m_Subscribed = fx;
}

void PooledVisualFX::OnFXStopped(engine::ParticleSystem*)
{
    // Only a handed-out copy goes back; the template and free copies are left alone.
    if (PoolObject* poolObject = m_PoolObject.Get(); poolObject && !poolObject->IsInPool() && poolObject->PoolType())
        poolObject->Clear();
}

// Can run twice, from OnDestroy and again from the destructor: the first call empties
// m_Subscribed, so the second does nothing.
void PooledVisualFX::Unsubscribe()
{
    if (engine::ParticleSystem* fx = m_Subscribed.Get())
        fx->onStopped.Remove(this, &PooledVisualFX::OnFXStopped);
    m_Subscribed = nullptr;
}
