#pragma once
// PoolDatas: the data asset that describes one pool: which template it copies and how many copies
// are made when the scene's pools are set up. Its asset name also names the pool's container.
//
// Callers take a copy with Get<T>(true), place and initialise it, and give it back with
// PoolObject::Clear() or Return(). Both go through PoolManager::Instance(); the descriptor must be
// listed in that manager's m_PoolsDatas.

#include "engine/core/Core.h"
#include "engine/assets/Assets.h"

#include <cstdint>

class PoolObject;

class PoolDatas : public engine::Asset
{
    VARNOCK_FIELDS(PoolDatas);

public:
    // Authored
    engine::Ref<engine::GameObject> m_Prefab; // the template the pool copies
    uint32_t m_Size = 1;                      // copies made when the pools are set up

    uint32_t Size() const { return m_Size; }
    // The template's PoolObject (filled by Initialize), not the raw template.
    PoolObject* Prefab() const { return m_PoolPrefab.Get(); }

    // Marks the template: its PoolObject (added when missing) belongs to this pool.
    void Initialize();

    // A copy from the pool, active and still under the pool's container; null when there is no
    // pool manager or this pool is not one of its pools.
    template <class T>
    T* Get(bool _GetComponentInChildren);

    // Gives a copy back to the pool named by its own PoolType, whichever descriptor this is.
    void Return(PoolObject* _Object);

    PoolDatas() = default;
    PoolDatas(const PoolDatas&) = default;

private:
    engine::Ref<PoolObject> m_PoolPrefab;
};

#include "game/foundation/PoolManager.h"

template <class T>
T* PoolDatas::Get(bool _GetComponentInChildren)
{
    PoolManager* manager = PoolManager::Instance();
    if (!manager)
    {
        engine::Log::Error("PoolDatas.Get: there is no PoolManager in the scene", this);
        return nullptr;
    }
    return manager->GetFromPool<T>(this, _GetComponentInChildren);
}
