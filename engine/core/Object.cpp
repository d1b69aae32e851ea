/*
 * Gives objects their identity: a handle made of slot and generation, plus a rising instance id.
 * Constructors allocate or take over a handle and bind it to themselves; the destructor releases
 * it, after which old handles resolve to null. For cloning, handles are reserved in a CloneScope
 * before the copies exist, and the copy constructor picks them up through Remap.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine
{
namespace
{
uint64_t g_NextInstanceId = 1;
std::vector<uint32_t>& FreeSlots()
{
    static std::vector<uint32_t> free;
    return free;
}
const CloneScope*& ActiveScope()
{
    static const CloneScope* scope = nullptr;
    return scope;
}
} // namespace

namespace detail
{
std::vector<HandleTable::Slot>& HandleTable::Slots()
{
    static std::vector<Slot> slots(1); // slot 0 stays empty
    return slots;
}

Handle HandleTable::Allocate()
{
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    // Freed slots are reused before the table grows. The first handle is {1, 1}; once released,
    // its slot has generation 2, so the next call returns {1, 2}. The slot's object stays null
    // until Bind.
    if (!free.empty())
    {
        index = free.back();
        free.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    return {index, slots[index].generation};
}

void HandleTable::Bind(Handle handle, Object* object)
{
    Slot& slot = Slots()[handle.slot];
    assert(slot.generation == handle.generation && "binding a handle that was released");
    slot.object = object;
}

void HandleTable::Release(Handle handle)
{
    auto& slots = Slots();
    // A stale or repeated release fails the generation test, so it cannot put a slot on the free
    // list twice.
    if (handle.slot == 0 || handle.slot >= slots.size() || slots[handle.slot].generation != handle.generation)
        return;
    Slot& slot = slots[handle.slot];
    slot.object = nullptr;
    ++slot.generation; // every Ref holding the old generation now reads as empty
    FreeSlots().push_back(handle.slot);
}
} // namespace detail

Object::Object() : m_Handle(detail::HandleTable::Allocate()), m_InstanceId(g_NextInstanceId++)
{
    detail::HandleTable::Bind(m_Handle, this);
}

Object::Object(Handle reserved)
    : m_Handle(reserved.slot != 0 ? reserved : detail::HandleTable::Allocate()), m_InstanceId(g_NextInstanceId++)
{
    detail::HandleTable::Bind(m_Handle, this);
}

Object::Object(const Object& other) : m_Name(other.m_Name), m_InstanceId(g_NextInstanceId++)
{
    // A copy made inside a CloneScope takes the handle reserved for it, so references to it that
    // were remapped before it existed resolve to it.
    Handle reserved{};
    if (const CloneScope* scope = CloneScope::Active())
        reserved = scope->Remap(other.m_Handle);
    // A non-null Get means an earlier copy already took the reserved handle; a second copy of the
    // same original then allocates its own.
    if (reserved.slot != 0 && !(reserved == other.m_Handle) && detail::HandleTable::Get(reserved) == nullptr)
        m_Handle = reserved;
    else
        m_Handle = detail::HandleTable::Allocate();
    detail::HandleTable::Bind(m_Handle, this);
}

Object::~Object() { detail::HandleTable::Release(m_Handle); }

Object* Object::FromHandle(Handle handle) { return detail::HandleTable::Get(handle); }

// Scopes nest like a stack: the innermost is consulted, and it must end before the one it was
// opened in, or m_Previous would restore the wrong scope.
CloneScope::CloneScope() : m_Previous(ActiveScope()) { ActiveScope() = this; }
CloneScope::~CloneScope() { ActiveScope() = m_Previous; }
const CloneScope* CloneScope::Active() { return ActiveScope(); }

Handle CloneScope::Reserve(Handle original)
{
    Handle copy = detail::HandleTable::Allocate();
    Map(original, copy);
    return copy;
}

Handle CloneScope::Remap(Handle original) const
{
    auto it = m_Map.find(original.slot);
    // The generation test keeps an entry recorded for an earlier occupant of the slot from
    // redirecting a newer object.
    if (it == m_Map.end() || it->second.generation != original.generation)
        return original;
    return it->second.copy;
}
} // namespace engine
