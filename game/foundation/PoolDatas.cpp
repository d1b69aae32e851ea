#include "game/foundation/PoolDatas.h"

#include "game/foundation/PoolObject.h"

void PoolDatas::Initialize()
{
    engine::GameObject* prefab = m_Prefab.Get();
    if (!prefab)
    {
        // Content validation rejects a pool without a template; this guards hand-built ones.
        engine::Log::Error("PoolDatas " + GetName() + " has no prefab", this);
        return;
    }
    if (PoolObject* existing = prefab->GetComponent<PoolObject>())
    {
        existing->SetPoolType(this);
        m_PoolPrefab = existing;
    }
    else
    {
        m_PoolPrefab = PoolObject::CreateComponent(prefab, this);
    }
}

void PoolDatas::Return(PoolObject* _Object)
{
    PoolManager* manager = PoolManager::Instance();
    if (!manager)
    {
        engine::Log::Error("PoolDatas.Return: there is no PoolManager in the scene", this);
        return;
    }
    manager->ReturnToPool(_Object);
}
