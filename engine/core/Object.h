#pragma once
// Object: the base of everything that lives in a scene (GameObject, Component), with a name, a
// stable handle and the weak reference type Ref<T>.
//
// Lifetime. A scene owns its objects; game code never deletes one. Destroy() only marks and
// queues; the scene frees the object at the end of the frame. From that moment every Ref that held
// it reads as empty, so "if it still exists" is `if (ref)`. Raw pointers are for the span of one
// call: anything that outlives a call (a member, a routine, an event) holds a Ref.
//
// Handles are a slot index and a generation in one process-wide table: copying a Ref allocates
// nothing and checking it is one comparison.

#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine
{
struct Handle
{
    uint32_t slot = 0; // 0 is never a live slot
    uint32_t generation = 0;

    friend bool operator==(const Handle&, const Handle&) = default;
};

class Object
{
public:
    virtual ~Object();

    const std::string& GetName() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }

    Handle GetHandle() const { return m_Handle; }
    // Unique for the life of the process; never reused.
    uint64_t GetInstanceID() const { return m_InstanceId; }

    // True from Destroy() until the object is freed at the end of the frame.
    bool IsDestroyPending() const { return m_DestroyPending; }

    // The object behind a live handle, or null once it was freed.
    static Object* FromHandle(Handle handle);

protected:
    Object();
    explicit Object(Handle reserved); // takes a handle reserved earlier (see CloneScope); {} allocates
    Object(const Object& other);      // a copy gets its own identity; only the name is copied
    Object& operator=(const Object&) = delete;

private:
    friend class Scene;
    friend class GameObject;
    friend class Component;

    std::string m_Name;
    Handle m_Handle;
    uint64_t m_InstanceId = 0;
    bool m_DestroyPending = false;
};

// While a CloneScope is alive, copying a Ref whose target is in the map yields a Ref to the mapped
// object. Instantiate uses it to point references inside a copied tree at the copy while keeping
// references to everything outside the tree.
class CloneScope
{
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    // Reserves a handle for an object that is about to be created and maps `original` to it.
    Handle Reserve(Handle original);
    void Map(Handle original, Handle copy) { m_Map[original.slot] = {original.generation, copy}; }
    // The mapped handle, or `original` when it is outside the copied tree.
    Handle Remap(Handle original) const;

    static const CloneScope* Active();

private:
    struct Entry
    {
        uint32_t generation;
        Handle copy;
    };
    std::unordered_map<uint32_t, Entry> m_Map;
    const CloneScope* m_Previous = nullptr;
};

namespace detail
{
// The process-wide handle table.
struct HandleTable
{
    struct Slot
    {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static Handle Allocate();
    static void Bind(Handle handle, Object* object);
    static void Release(Handle handle);
    static Object* Get(Handle handle)
    {
        auto& slots = Slots();
        if (handle.slot == 0 || handle.slot >= slots.size())
            return nullptr;
        const Slot& s = slots[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }
};
} // namespace detail

// A weak reference to a scene object or component, or to an interface implemented by one. Reads
// as empty once its target has been destroyed. T may be an interface not derived from Object.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)
    {
        Assign(other.Get());
    }

    Ref(const Ref& other) : m_Target(other.m_Target), m_Handle(other.m_Handle)
    {
        if (const CloneScope* scope = CloneScope::Active(); scope && m_Handle.slot != 0)
        {
            Handle mapped = scope->Remap(m_Handle);
            if (!(mapped == m_Handle))
            {
                m_Handle = mapped;
                m_Target = nullptr; // resolved lazily: the copy may not be constructed yet
            }
        }
    }
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(T* target)
    {
        Assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t)
    {
        m_Target = nullptr;
        m_Handle = {};
        return *this;
    }

    // The target, or null when it is empty or destroyed.
    T* Get() const
    {
        Object* object = detail::HandleTable::Get(m_Handle);
        if (!object)
            return nullptr;
        if (!m_Target)
            m_Target = Cast(object);
        return m_Target;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle GetHandle() const { return m_Handle; }
    // Same target (both empty counts as equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    static Object* AsObject(T* target)
    {
        if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return dynamic_cast<Object*>(target);
    }
    static T* Cast(Object* object)
    {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(object);
        else
            return dynamic_cast<T*>(object);
    }
    void Assign(T* target)
    {
        Object* object = target ? AsObject(target) : nullptr;
        m_Target = object ? target : nullptr;
        m_Handle = object ? object->GetHandle() : Handle{};
    }

    mutable T* m_Target = nullptr;
    Handle m_Handle;
};

// True when `object` exists and is not destroyed; reads like the engine idiom `if (obj)`.
template <class T>
bool Alive(const Ref<T>& ref)
{
    return static_cast<bool>(ref);
}
} // namespace engine
