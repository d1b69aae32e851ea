#include "game/crowd/PooledVisualFX.h"

#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolObject.h"

void PooledVisualFX::Init(PoolDatas* _Data)
{
    PoolData = _Data;
}

void PooledVisualFX::Play()
{
    ++m_Plays;
    if (m_Playing)
        StopRoutine(m_Routine);
    m_Playing = true;
    m_Routine = StartRoutine(PlayRoutine());
}

engine::Routine PooledVisualFX::PlayRoutine()
{
    co_await engine::WaitForSeconds(m_Lifetime);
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
