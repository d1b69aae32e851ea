/*
 * Holds units with the game time at which each may leave, in an array whose first m_WaitingIndex
 * slots are in use. Add appends, CheckTimers releases the expired through the callback, and Remove
 * drops a unit silently. Both removals fill the gap with the last entry, so order is not kept.
 */
#include "game/crowd/DeathWaitingList.h"

#include "game/crowd/Unit.h"
#include "game/interactables/GameClock.h"

DeathWaitingList::DeathWaitingList(std::function<void(Unit*)> _OnWaitEndedCallback)
    : m_WaitingList(INITIAL_CAPACITY), m_OnWaitEndedCallback(std::move(_OnWaitEndedCallback))
{
}

void DeathWaitingList::Add(Unit* _Unit, float _Time)
{
    if (m_WaitingIndex == Capacity())
        m_WaitingList.resize(m_WaitingList.size() * 2);
    m_WaitingList[static_cast<std::size_t>(m_WaitingIndex)] = {_Unit, _Time};
    ++m_WaitingIndex;
}

void DeathWaitingList::CheckTimers()
{
    const float now = GameClock::Now();
    // Read the capacity each time: a callback may add an entry (a unit that dies on its return).
    for (std::size_t i = 0; i < m_WaitingList.size(); ++i)
    {
        Unit* unit = m_WaitingList[i].m_Unit.Get();
        // The comparison is strict: an entry ending at 5.0 stays while now is 5.0 and leaves at
        // the first later check.
        if (!unit || !(m_WaitingList[i].m_TimeRemaining < now))
            continue;
        if (m_OnWaitEndedCallback)
            m_OnWaitEndedCallback(unit);
        // Computed after the callback because the callback may append. With three entries and one
        // added during the call, the count is 4, so slot 3 moves into the gap and the count
        // returns to 3.
        const std::size_t last = static_cast<std::size_t>(m_WaitingIndex - 1);
        m_WaitingList[i] = m_WaitingList[last];
        m_WaitingList[last].m_Unit = nullptr;
        --m_WaitingIndex;
    }
}

void DeathWaitingList::Remove(Unit* _Unit)
{
    for (int32_t i = 0; i < m_WaitingIndex; ++i)
    {
        const std::size_t slot = static_cast<std::size_t>(i);
        if (m_WaitingList[slot].m_Unit == _Unit)
        {
            const std::size_t last = static_cast<std::size_t>(m_WaitingIndex - 1);
            m_WaitingList[slot] = m_WaitingList[last];
            m_WaitingList[last].m_Unit = nullptr;
            --m_WaitingIndex;
            // The entry moved into this slot has not been compared yet, so the index steps back to
            // visit it. This also removes duplicates of the unit.
            --i;
        }
    }
}

void DeathWaitingList::Reserve(int32_t _Entries)
{
    if (_Entries > Room())
        m_WaitingList.reserve(static_cast<std::size_t>(_Entries));
}
