#include "game/crowd/CrowdStorage.h"

#include "game/crowd/Unit.h"

CrowdStorage::CrowdStorage() : m_Units(INITIAL_CAPACITY) {}

void CrowdStorage::AddUnit(Unit* _Unit)
{
    if (m_UnitsIndex == Capacity())
        m_Units.resize(m_Units.size() * 2);
    m_Units[static_cast<std::size_t>(m_UnitsIndex)] = _Unit;
    ++m_UnitsIndex;
}

bool CrowdStorage::RemoveUnit(Unit* _Unit)
{
    bool found = false;
    for (int32_t i = 0; i < m_UnitsIndex; ++i)
    {
        if (m_Units[static_cast<std::size_t>(i)] == _Unit)
        {
            m_Units[static_cast<std::size_t>(i)] = m_Units[static_cast<std::size_t>(m_UnitsIndex - 1)];
            --m_UnitsIndex;
            found = true;
        }
    }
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
    for (engine::Ref<Unit>& slot : m_Units)
        slot = nullptr;
    m_UnitsIndex = 0;
}
