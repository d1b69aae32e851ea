#include "game/crowd/PooledVisualFX.h"

#include "engine/loop/Time.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolObject.h"

void PooledVisualFX::Init(PoolDatas* _Data)
{
    PoolData = _Data;
}

void PooledVisualFX::Play()
{
    ++m_Plays;
    m_Playing = true;
    m_EndTime = engine::Time::time() + m_Lifetime;
}

void PooledVisualFX::Update()
{
    if (m_Playing && engine::Time::time() >= m_EndTime)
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
    t.Field("m_PoolObject", &PooledVisualFX::m_PoolObject);
    t.Field("m_Lifetime", &PooledVisualFX::m_Lifetime);
}
VARNOCK_REGISTER_COMPONENT(PooledVisualFX, "PooledVisualFX");
