#include "game/crowd/CrowdStorage.h"

#include "game/crowd/Unit.h"

#include <algorithm>

CrowdStorage::CrowdStorage() : m_Units(INITIAL_CAPACITY), m_Addresses(INITIAL_CAPACITY, nullptr) {}

void CrowdStorage::AddUnit(Unit* _Unit)
{
    if (m_UnitsIndex == Capacity())
    {
        m_Units.resize(m_Units.size() * 2);
        m_Addresses.resize(m_Units.size(), nullptr);
    }
    m_Units[static_cast<std::size_t>(m_UnitsIndex)] = _Unit;
    m_Addresses[static_cast<std::size_t>(m_UnitsIndex)] = _Unit;
    _Unit->m_StorageSlot = m_UnitsIndex;
    ++m_UnitsIndex;
}

void CrowdStorage::MoveLastInto(int32_t _Slot)
{
    const std::size_t last = static_cast<std::size_t>(m_UnitsIndex - 1);
    engine::Ref<Unit>& slot = m_Units[static_cast<std::size_t>(_Slot)];
    slot = m_Units[last];
    m_Addresses[static_cast<std::size_t>(_Slot)] = m_Addresses[last];
    if (Unit* moved = slot.Get())
        moved->m_StorageSlot = _Slot;
    --m_UnitsIndex;
}

bool CrowdStorage::RemoveUnit(Unit* _Unit)
{
    // Every unit remembers its slot, so the usual removal is one swap and the crowd passes stay
    // flat however large the crowd. The scan below is the same removal for a unit whose slot is
    // unknown (it was stored twice or its slot went stale) and yields the same storage.
    const int32_t known = _Unit->m_StorageSlot;
    if (known >= 0 && known < m_UnitsIndex && m_Units[static_cast<std::size_t>(known)] == _Unit)
    {
        _Unit->m_StorageSlot = -1;
        MoveLastInto(known);
        return true;
    }
    bool found = false;
    for (int32_t i = 0; i < m_UnitsIndex; ++i)
    {
        if (m_Units[static_cast<std::size_t>(i)] == _Unit)
        {
            MoveLastInto(i);
            found = true;
        }
    }
    if (found)
        _Unit->m_StorageSlot = -1;
    return found;
}

Unit* CrowdStorage::GetUnit(int32_t _ID) const
{
    if (_ID < 0 || _ID >= m_UnitsIndex)
        return nullptr;
    return m_Units[static_cast<std::size_t>(_ID)].Get();
}

void CrowdStorage::Clear()
{
    for (int32_t i = 0; i < m_UnitsIndex; ++i)
        if (Unit* unit = m_Units[static_cast<std::size_t>(i)].Get())
            unit->m_StorageSlot = -1;
    for (engine::Ref<Unit>& slot : m_Units)
        slot = nullptr;
    std::fill(m_Addresses.begin(), m_Addresses.end(), nullptr);
    m_UnitsIndex = 0;
}

void CrowdStorage::Prefetch(int32_t _ID) const
{
    if (_ID < 0 || _ID >= m_UnitsIndex)
        return;
    const std::size_t slot = static_cast<std::size_t>(_ID);
    // Where the reference resolves (its entry in the handle table), then the unit itself.
    const engine::Handle handle = m_Units[slot].GetHandle();
    const auto& table = engine::detail::HandleTable::Slots();
    if (handle.slot < table.size())
        __builtin_prefetch(&table[handle.slot]);
    const char* unit = reinterpret_cast<const char*>(m_Addresses[slot]);
    for (std::size_t offset = 0; offset < sizeof(Unit); offset += 64)
        __builtin_prefetch(unit + offset);
}
