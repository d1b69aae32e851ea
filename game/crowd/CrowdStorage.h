#pragma once
// CrowdStorage: the live units of one side as an unordered flat array. Slots 0 to Count() − 1 are
// in use; removal moves the last live unit into the freed slot (order is not kept), and a full
// array grows to twice its capacity, so after warm-up neither appending nor removing allocates.
// Slots at or beyond the count may hold stale references and are never returned.

#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class Unit;

class CrowdStorage
{
public:
    static constexpr int32_t INITIAL_CAPACITY = 300;

    CrowdStorage();

    // Appends; grows to twice the capacity when full (all entries copied).
    void AddUnit(Unit* _Unit);
    // The slot holding the unit receives the last live unit and the count drops by one (constant
    // time: a unit knows its slot). Returns whether the unit was found.
    bool RemoveUnit(Unit* _Unit);
    // The unit in slot _ID when 0 ≤ _ID < Count(), otherwise null.
    Unit* GetUnit(int32_t _ID) const;
    // Empties every slot; the count becomes 0 (the capacity is kept).
    void Clear();

    int32_t Count() const { return m_UnitsIndex; }
    int32_t Capacity() const { return static_cast<int32_t>(m_Units.size()); }

    // Asks the processor to start loading the unit in slot _ID (0 ≤ _ID < Count(), else nothing)
    // and what reading it first touches, so a pass that reaches the slot a few units later finds
    // it in the cache: a big crowd's units lie scattered over more memory than the caches hold.
    // Changes nothing.
    void Prefetch(int32_t _ID) const;

private:
    // Slot _Slot receives the last live unit; the count drops by one.
    void MoveLastInto(int32_t _Slot);

    std::vector<engine::Ref<Unit>> m_Units;
    // The same units as plain addresses, slot for slot, read only to prefetch (a stale address
    // is never dereferenced: units are always reached through m_Units).
    std::vector<const Unit*> m_Addresses;
    int32_t m_UnitsIndex = 0;
};
