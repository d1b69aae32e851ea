/*
 * Stores which pool a copy belongs to, so that whoever holds the copy can hand it back through
 * Clear() without knowing the pool. CreateComponent adds the marker and fills it in one step; a
 * marker without a pool logs an error instead of returning anything.
 */
#include "game/foundation/PoolObject.h"

#include "game/foundation/PoolDatas.h"

void PoolObject::DescribeFields(engine::TypeBuilder<PoolObject>& t)
{
    t.Field("m_PoolType", &PoolObject::m_PoolType);
}
VARNOCK_REGISTER_COMPONENT(PoolObject, "PoolObject");

PoolObject* PoolObject::CreateComponent(engine::GameObject* gameObject, PoolDatas* _PoolType)
{
    PoolObject* poolObject = gameObject->AddComponent<PoolObject>();
    poolObject->SetPoolType(_PoolType);
    return poolObject;
}

void PoolObject::Clear()
{
    if (PoolDatas* pool = PoolType())
        pool->Return(this);
    else
        engine::Log::Error("PoolObject.Clear: this object belongs to no pool", this);
}

PoolDatas* PoolObject::PoolType() const
{
    return m_PoolType.Get();
}

void PoolObject::SetPoolType(PoolDatas* _PoolType)
{
    m_PoolType = _PoolType;
}
