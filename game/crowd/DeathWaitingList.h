#pragma once
// DeathWaitingList: dead units waiting out their death delay before they go back to their pools.
// A flat array that doubles when full; CheckTimers hands every unit whose end time has passed to
// the callback and swap-removes its entry. After warm-up nothing here allocates.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

class Unit;

class DeathWaitingList
{
public:
    static constexpr int32_t INITIAL_CAPACITY = 100;

    struct DeathWaitingUnit
    {
        engine::Ref<Unit> m_Unit;
        // Despite the name: the game time at which the wait ends, or -1 to end at the next check.
        float m_TimeRemaining = -1.0f;
    };

    explicit DeathWaitingList(std::function<void(Unit*)> _OnWaitEndedCallback);

    // Appends (_Unit, end time _Time); grows to twice the capacity when full.
    void Add(Unit* _Unit, float _Time);
    // For every slot up to the capacity: when it holds a unit whose end time is strictly before
    // now, calls the callback with it and moves the last used entry into the slot. The moved
    // entry is examined at the next check, not in this one.
    void CheckTimers();

    // Drops the unit's entry without calling the callback (a unit destroyed while waiting).
    void Remove(Unit* _Unit);

    // Sets aside memory for `_Entries` entries without changing the capacity: the list still
    // grows by doubling when full, but a growth within the room allocates nothing.
    void Reserve(int32_t _Entries);
    int32_t Room() const { return static_cast<int32_t>(m_WaitingList.capacity()); }

    int32_t Count() const { return m_WaitingIndex; }
    int32_t Capacity() const { return static_cast<int32_t>(m_WaitingList.size()); }

private:
    std::vector<DeathWaitingUnit> m_WaitingList;
    int32_t m_WaitingIndex = 0;
    std::function<void(Unit*)> m_OnWaitEndedCallback;
};
