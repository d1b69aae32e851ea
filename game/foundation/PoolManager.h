#pragma once
// PoolManager: the one scene component that owns every pool of the scene.
//
// On creation it registers itself as Instance() (a second manager logs an error and removes
// itself); when it starts, it makes m_Size copies of every listed pool under a container object
// named after the descriptor. Copies move free → used on GetFromPool and back on ReturnToPool; the
// pool never destroys a copy. An empty pool grows by exactly one copy per request.
//
// Free copies are inactive and parented to their pool's container; they come back out first in,
// first out (the copy free the longest goes first). Handed-out copies are active; the caller moves
// them. Returning a copy that is already free is ignored with a warning, so one copy can never be
// handed out twice at once. A copy destroyed by its owner simply drops out of the pool.
//
// After the pools are set up, taking and returning copies allocates nothing unless a pool grows,
// and each take or return costs the same whatever the pool's size.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "game/foundation/PoolObject.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class PoolDatas;

// The free copies of one pool in the order they became free: a ring over a vector, so steady
// taking and returning does not touch the heap.
class PoolFreeList
{
public:
    bool Empty() const { return m_Count == 0; }
    std::size_t Size() const { return m_Count; }
    void PushBack(PoolObject* object);
    // The copy free the longest; null when empty.
    PoolObject* PopFront();
    // The i-th free copy, oldest first (null if it was destroyed).
    PoolObject* At(std::size_t i) const { return m_Ring[(m_Head + i) % m_Ring.size()].Get(); }

private:
    std::vector<engine::Ref<PoolObject>> m_Ring;
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
};

// The handed-out copies of one pool in hand-out order. Each copy remembers its slot, so removing
// it leaves a hole in O(1) instead of searching and shifting; holes are squeezed out (order kept)
// when the slots run out, before the vector would grow. Steady taking and returning does not
// touch the heap.
class PoolUsedList
{
public:
    // Copies handed out and not yet returned (a copy destroyed by its owner counts until the
    // holes are next squeezed out).
    std::size_t Size() const { return m_Count; }
    // Slots in use, holes included; At(i) for i below this, oldest hand-out first.
    std::size_t SlotCount() const { return m_Slots.size(); }
    // The copy in slot i; null for a hole or a destroyed copy.
    PoolObject* At(std::size_t i) const { return m_Slots[i].m_Object.Get(); }
    void Reserve(std::size_t count) { m_Slots.reserve(count); }
    void PushBack(PoolObject* object);
    // Removes the copy if it is in the list; false when it is not.
    bool Remove(PoolObject* object);
    // Empties slot i (a destroyed copy, or one that moved to another pool).
    void RemoveAt(std::size_t i);

private:
    void SqueezeHoles();

    struct Slot
    {
        engine::Ref<PoolObject> m_Object;
        bool m_Filled = false; // still holds a handed-out copy (alive or destroyed since)
    };
    std::vector<Slot> m_Slots;
    std::size_t m_Count = 0;
};

class PoolManager : public engine::Component
{
    VARNOCK_FIELDS(PoolManager);

public:
    // Authored: every pool the scene uses.
    std::vector<engine::Ref<PoolDatas>> m_PoolsDatas;

    // The scene's manager, or null.
    static PoolManager* Instance() { return _Instance.Get(); }

    void Awake() override;
    void Start() override;
    bool ReceivesFrameCalls() const override { return false; }

    // Sets up every listed pool, from the last entry to the first. Run once, when the manager
    // starts (after every scene component has been created).
    void Initialize();

    // A copy of the pool, activated, with its component T (looked for among its children too when
    // `_GetComponentInChildren`); null when the pool is not one of this manager's or the copy has
    // no T (the copy is handed out all the same).
    template <class T> T* GetFromPool(PoolDatas* _PoolType, bool _GetComponentInChildren);

    // Puts a copy back into the free list of its own pool, under the pool's container, inactive.
    void ReturnToPool(PoolObject* _PObject);
    // Returns every handed-out copy of every pool (pools from the last listed to the first).
    void ReturnAllPoolObjects();
    // Returns every handed-out copy of one pool, the last handed out first.
    void ReturnAllPoolObjects(PoolDatas* _PoolType);

    // Makes one more copy of the pool's template under `_Container` and appends it, inactive, to
    // `_Pool`.
    PoolObject* CreateNewObjectToPool(PoolDatas* _PoolType, PoolFreeList& _Pool,
                                      engine::Transform* _Container);

    // Introspection for tools and tests.
    std::size_t FreeCount(const PoolDatas* _PoolType) const;
    std::size_t UsedCount(const PoolDatas* _PoolType) const;
    const PoolFreeList* FreeList(const PoolDatas* _PoolType) const;
    engine::Transform* Container(const PoolDatas* _PoolType) const;

private:
    PoolObject* TakeFromPool(PoolDatas* _PoolType);
    bool IsListed(const PoolDatas* _PoolType, const char* operation) const;

    std::unordered_map<const PoolDatas*, PoolFreeList> m_Pool;
    std::unordered_map<const PoolDatas*, PoolUsedList> m_UsedObject;
    std::unordered_map<const PoolDatas*, engine::Ref<engine::Transform>> m_PoolContainers;
    bool m_IsDuplicate = false;

    static inline engine::Ref<PoolManager> _Instance;
};

template <class T> T* PoolManager::GetFromPool(PoolDatas* _PoolType, bool _GetComponentInChildren)
{
    PoolObject* copy = TakeFromPool(_PoolType);
    if (!copy)
        return nullptr;
    if (_GetComponentInChildren)
        return copy->gameObject()->GetComponentInChildren<T>();
    return copy->gameObject()->GetComponent<T>();
}
