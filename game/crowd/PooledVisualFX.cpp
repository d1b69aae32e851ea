#include "game/crowd/PooledVisualFX.h"

#include "engine/loop/Time.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolObject.h"

// A copy plays nothing yet and listens to nothing: it listens to its own system once awake.
PooledVisualFX::PooledVisualFX(const PooledVisualFX& other)
    : Component(other), m_FX(other.m_FX), m_PoolObject(other.m_PoolObject), m_Lifetime(other.m_Lifetime),
      PoolData(other.PoolData)
{
}

PooledVisualFX::~PooledVisualFX()
{
    if (engine::ParticleSystem* listened = m_Listened.Get())
        listened->onStopped.Remove(this, &PooledVisualFX::OnFXStopped);
}

void PooledVisualFX::Awake()
{
    // When the pool makes the copy, not when it first plays: a fight never allocates for it.
    Listen(m_FX.Get());
}

void PooledVisualFX::Listen(engine::ParticleSystem* _FX)
{
    if (m_Listened.Get() == _FX)
        return;
    if (engine::ParticleSystem* previous = m_Listened.Get())
        previous->onStopped.Remove(this, &PooledVisualFX::OnFXStopped);
    if (_FX)
        _FX->onStopped.Add(this, &PooledVisualFX::OnFXStopped);
    m_Listened = _FX;
}

void PooledVisualFX::Init(PoolDatas* _Data)
{
    PoolData = _Data;
}

void PooledVisualFX::Play()
{
    ++m_Plays;
    m_Playing = true;
    engine::ParticleSystem* fx = m_FX.Get();
    if (!fx)
    {
        m_EndTime = engine::Time::time() + m_Lifetime;
        return;
    }
    Listen(fx);
    // From the start, even while it plays: its live particles go, a fresh burst comes.
    fx->Clear(true);
    fx->Play(true);
}

void PooledVisualFX::Update()
{
    if (m_Playing && !m_FX.Get() && engine::Time::time() >= m_EndTime)
        OnStopped();
}

void PooledVisualFX::OnFXStopped(engine::ParticleSystem*)
{
    // The system also stops when the pool deactivates the copy; only a playing effect returns.
    if (m_Playing)
        OnStopped();
}

void PooledVisualFX::OnStopped()
{
    m_Playing = false;
    if (PoolObject* pooled = m_PoolObject.Get())
        pooled->Clear();
}

void PooledVisualFX::DescribeFields(engine::TypeBuilder<PooledVisualFX>& t)
{
    t.Field("m_FX", &PooledVisualFX::m_FX);
    t.Field("m_PoolObject", &PooledVisualFX::m_PoolObject);
    t.Field("m_Lifetime", &PooledVisualFX::m_Lifetime);
}
VARNOCK_REGISTER_COMPONENT(PooledVisualFX, "PooledVisualFX");
