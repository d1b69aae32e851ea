#include "game/crowd/CrowdStorage.h"

#include "game/crowd/Unit.h"

CrowdStorage::CrowdStorage() : m_Units(INITIAL_CAPACITY) {}

void CrowdStorage::AddUnit(Unit* _Unit)
{
    if (m_UnitsIndex == Capacity())
        m_Units.resize(m_Units.size() * 2);
    m_Units[static_cast<std::size_t>(m_UnitsIndex)] = _Unit;
    _Unit->m_StorageSlot = m_UnitsIndex;
    ++m_UnitsIndex;
}

void CrowdStorage::MoveLastInto(int32_t _Slot)
{
    const std::size_t last = static_cast<std::size_t>(m_UnitsIndex - 1);
    engine::Ref<Unit>& slot = m_Units[static_cast<std::size_t>(_Slot)];
    slot = m_Units[last];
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
    m_UnitsIndex = 0;
}
