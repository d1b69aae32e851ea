#pragma once
// PoolObject: the marker on every pooled copy (and on its template) naming the pool it belongs to.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstddef>

class PoolDatas;

class PoolObject : public engine::Component
{
    VARNOCK_FIELDS(PoolObject);

public:
    bool ReceivesFrameCalls() const override { return false; }

    // Adds a PoolObject for `_PoolType` to `gameObject` and returns it.
    static PoolObject* CreateComponent(engine::GameObject* gameObject, PoolDatas* _PoolType);

    PoolDatas* PoolType() const;
    void SetPoolType(PoolDatas* _PoolType);

    // Gives this copy back to its pool.
    void Clear();

    // True while the copy sits in its pool's free list (kept by the PoolManager).
    bool IsInPool() const { return m_IsInPool; }

private:
    friend class PoolManager;
    friend class PoolUsedList;
    engine::Ref<PoolDatas> m_PoolType;
    bool m_IsInPool = false;
    // Where this copy sits in its pool's used list while handed out (checked before use).
    std::size_t m_UsedSlot = 0;
};
