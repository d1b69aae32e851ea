#include "game/foundation/PoolManager.h"

#include "game/foundation/PoolDatas.h"

#include <algorithm>

// ---- PoolFreeList ----------------------------------------------------------------------------

void PoolFreeList::PushBack(PoolObject* object)
{
    if (m_Count == m_Ring.size())
    {
        // Grow: unroll the ring into a larger vector, oldest first.
        std::vector<engine::Ref<PoolObject>> grown;
        grown.reserve(std::max<std::size_t>(4, m_Ring.size() * 2));
        for (std::size_t i = 0; i < m_Count; ++i)
            grown.push_back(m_Ring[(m_Head + i) % m_Ring.size()]);
        grown.resize(grown.capacity());
        m_Ring = std::move(grown);
        m_Head = 0;
    }
    m_Ring[(m_Head + m_Count) % m_Ring.size()] = object;
    ++m_Count;
}

PoolObject* PoolFreeList::PopFront()
{
    while (m_Count > 0)
    {
        engine::Ref<PoolObject> front = m_Ring[m_Head];
        m_Ring[m_Head] = nullptr;
        m_Head = (m_Head + 1) % m_Ring.size();
        --m_Count;
        if (PoolObject* object = front.Get())
            return object;
        // A copy destroyed while it was free drops out.
    }
    return nullptr;
}

// ---- PoolUsedList ----------------------------------------------------------------------------

void PoolUsedList::PushBack(PoolObject* object)
{
    if (m_Slots.size() == m_Slots.capacity() && m_Count < m_Slots.size())
        SqueezeHoles();
    object->m_UsedSlot = m_Slots.size();
    m_Slots.push_back(Slot{object, true});
    ++m_Count;
}

bool PoolUsedList::Remove(PoolObject* object)
{
    std::size_t slot = object->m_UsedSlot;
    if (slot >= m_Slots.size() || !m_Slots[slot].m_Filled || m_Slots[slot].m_Object.Get() != object)
        return false; // never handed out from this list (the slot is another copy's or gone)
    RemoveAt(slot);
    return true;
}

void PoolUsedList::RemoveAt(std::size_t i)
{
    if (!m_Slots[i].m_Filled)
        return;
    m_Slots[i] = Slot{};
    --m_Count;
    // Trailing holes go at once, so a list returned from its end stays short.
    while (!m_Slots.empty() && !m_Slots.back().m_Filled)
        m_Slots.pop_back();
}

void PoolUsedList::SqueezeHoles()
{
    // Stable: hand-out order is what ReturnAllPoolObjects walks.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Slots.size(); ++i)
    {
        if (!m_Slots[i].m_Filled)
            continue;
        if (PoolObject* object = m_Slots[i].m_Object.Get())
            object->m_UsedSlot = kept;
        m_Slots[kept++] = m_Slots[i];
    }
    m_Slots.resize(kept);
}

// ---- PoolManager -----------------------------------------------------------------------------

void PoolManager::DescribeFields(engine::TypeBuilder<PoolManager>& t)
{
    t.Field("m_PoolsDatas", &PoolManager::m_PoolsDatas);
}
VARNOCK_REGISTER_COMPONENT(PoolManager, "PoolManager");

void PoolManager::Awake()
{
    if (_Instance && _Instance.Get() != this)
    {
        engine::Log::Error("An instance of PoolManager already exist", this);
        m_IsDuplicate = true;
        engine::Destroy(this);
        return;
    }
    _Instance = this;
}

void PoolManager::Start()
{
    if (!m_IsDuplicate)
        Initialize();
}

void PoolManager::Initialize()
{
    for (std::size_t i = m_PoolsDatas.size(); i-- > 0;)
    {
        PoolDatas* poolType = m_PoolsDatas[i].Get();
        if (!poolType)
        {
            engine::Log::Error("PoolManager: pool entry " + std::to_string(i) + " is empty", this);
            continue;
        }
        if (m_Pool.count(poolType) != 0)
        {
            engine::Log::Warning("PoolManager: pool " + poolType->GetName() + " is listed twice", this);
            continue;
        }
        // 1. Mark the template.
        poolType->Initialize();
        // 2. Empty free and used lists.
        PoolFreeList& pool = m_Pool[poolType];
        m_UsedObject[poolType].Reserve(poolType->Size());
        // 3. The container, named after the descriptor.
        engine::GameObject* container = engine::GameObject::Create(poolType->GetName(), GetScene());
        container->transform()->SetParent(transform(), false);
        m_PoolContainers[poolType] = container->transform();
        // 4. The first copies.
        if (!poolType->Prefab())
            continue; // Initialize logged why
        for (uint32_t n = 0; n < poolType->Size(); ++n)
            CreateNewObjectToPool(poolType, pool, container->transform());
    }
}

PoolObject* PoolManager::CreateNewObjectToPool(PoolDatas* _PoolType, PoolFreeList& _Pool,
                                               engine::Transform* _Container)
{
    PoolObject* prefab = _PoolType->Prefab();
    if (!prefab)
    {
        engine::Log::Error("PoolManager: pool " + _PoolType->GetName() + " has no prefab to copy", this);
        return nullptr;
    }
    PoolObject* copy = engine::Instantiate(prefab, _Container);
    copy->gameObject()->SetActive(false);
    copy->SetPoolType(_PoolType);
    copy->m_IsInPool = true;
    _Pool.PushBack(copy);
    return copy;
}

bool PoolManager::IsListed(const PoolDatas* _PoolType, const char* operation) const
{
    if (_PoolType && m_Pool.count(_PoolType) != 0)
        return true;
    engine::Log::Error(std::string("PoolManager.") + operation + ": " +
                           (_PoolType ? "pool " + _PoolType->GetName() + " is not one of this manager's pools"
                                      : std::string("no pool given")),
                       this);
    return false;
}

PoolObject* PoolManager::TakeFromPool(PoolDatas* _PoolType)
{
    if (!IsListed(_PoolType, "GetFromPool"))
        return nullptr;
    // 1. An empty pool grows by one copy.
    PoolFreeList& pool = m_Pool[_PoolType];
    PoolObject* copy = pool.PopFront();
    if (!copy)
    {
        if (!CreateNewObjectToPool(_PoolType, pool, m_PoolContainers[_PoolType].Get()))
            return nullptr;
        copy = pool.PopFront();
    }
    // 2. The copy free the longest moves to the used list.
    copy->m_IsInPool = false;
    m_UsedObject[_PoolType].PushBack(copy);
    // 3. Active, still under the container.
    copy->gameObject()->SetActive(true);
    return copy;
}

void PoolManager::ReturnToPool(PoolObject* _PObject)
{
    if (!_PObject)
    {
        engine::Log::Error("PoolManager.ReturnToPool: no object given", this);
        return;
    }
    PoolDatas* poolType = _PObject->PoolType();
    if (!IsListed(poolType, "ReturnToPool"))
        return;
    if (_PObject->m_IsInPool)
    {
        // Appending it again would let two owners receive the same copy.
        engine::Log::Warning("PoolManager.ReturnToPool: " + _PObject->GetObjectName() +
                                 " is already in pool " + poolType->GetName(),
                             this);
        return;
    }
    // 1. Back into the free list.
    _PObject->m_IsInPool = true;
    m_Pool[poolType].PushBack(_PObject);
    // 2. Out of the used list, if it is there.
    m_UsedObject[poolType].Remove(_PObject);
    // 3. Under the container, inactive.
    _PObject->transform()->SetParent(m_PoolContainers[poolType].Get(), true);
    _PObject->gameObject()->SetActive(false);
}

void PoolManager::ReturnAllPoolObjects()
{
    for (std::size_t i = m_PoolsDatas.size(); i-- > 0;)
        if (PoolDatas* poolType = m_PoolsDatas[i].Get(); poolType && m_Pool.count(poolType) != 0)
            ReturnAllPoolObjects(poolType);
}

void PoolManager::ReturnAllPoolObjects(PoolDatas* _PoolType)
{
    if (!IsListed(_PoolType, "ReturnAllPoolObjects"))
        return;
    PoolUsedList& used = m_UsedObject[_PoolType];
    for (std::size_t i = used.SlotCount(); i-- > 0;)
    {
        if (i >= used.SlotCount())
            continue; // a return hook changed the list under us
        PoolObject* copy = used.At(i);
        if (!copy || copy->PoolType() != _PoolType)
        {
            // A hole, a copy destroyed by its owner, or one moved to another pool: it is no longer
            // handed out here.
            used.RemoveAt(i);
            if (copy)
                ReturnToPool(copy);
            continue;
        }
        ReturnToPool(copy);
    }
}

std::size_t PoolManager::FreeCount(const PoolDatas* _PoolType) const
{
    auto it = m_Pool.find(_PoolType);
    return it == m_Pool.end() ? 0 : it->second.Size();
}

std::size_t PoolManager::UsedCount(const PoolDatas* _PoolType) const
{
    auto it = m_UsedObject.find(_PoolType);
    return it == m_UsedObject.end() ? 0 : it->second.Size();
}

const PoolFreeList* PoolManager::FreeList(const PoolDatas* _PoolType) const
{
    auto it = m_Pool.find(_PoolType);
    return it == m_Pool.end() ? nullptr : &it->second;
}

engine::Transform* PoolManager::Container(const PoolDatas* _PoolType) const
{
    auto it = m_PoolContainers.find(_PoolType);
    return it == m_PoolContainers.end() ? nullptr : it->second.Get();
}
