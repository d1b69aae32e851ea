/*
 * Ties a pool descriptor to its template and to the scene's manager. Initialize stores the
 * template's PoolObject, which PoolManager copies from, so it has to run before the first copy is
 * made.
 */
#include "game/foundation/PoolDatas.h"

#include "game/foundation/PoolObject.h"

void PoolDatas::DescribeFields(engine::TypeBuilder<PoolDatas>& t)
{
    t.Field("m_Prefab", &PoolDatas::m_Prefab);
    t.Field("m_Size", &PoolDatas::m_Size, {1, 20000});
    t.Validate([](const PoolDatas& d, engine::Validation& v) {
        if (!d.m_Prefab)
            v.Fault("/m_Prefab", "a pool without a prefab", "a reference to the prefab the pool copies");
    });
}
VARNOCK_REGISTER_ASSET(PoolDatas, "PoolDatas");

void PoolDatas::Initialize()
{
    engine::GameObject* prefab = m_Prefab.Get();
    if (!prefab)
    {
        // Content validation rejects a pool without a template; this guards hand-built ones.
        engine::Log::Error("PoolDatas " + GetName() + " has no prefab", this);
        return;
    }
    // A PoolObject already on the template is reused and pointed at this descriptor, so a repeated
    // call does not add another.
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
    // A null object is not checked here; the manager logs it and changes no pool.
    manager->ReturnToPool(_Object);
}
