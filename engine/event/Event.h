#pragma once
// Multicast events.
//
//   Event<GamePhase> onGamePhaseChanged;
//   onGamePhaseChanged.Add(this, &Listener::OnPhase);     // a member receiver
//   onGamePhaseChanged.Remove(this, &Listener::OnPhase);  // removes an equal receiver
//   auto id = onGamePhaseChanged.Add([](GamePhase p) {}); // a free receiver, removed by id
//   onGamePhaseChanged.Invoke(GamePhase::GAME);
//
// Receivers run in the order they were added. Two member receivers are equal when they have the
// same target object and the same member function (a virtual function compares as the slot, so
// the override is what runs). Changing the list while it is being raised is safe: receivers added
// during a raise first run at the next raise; a receiver removed during a raise is not called
// after its removal. Raising an empty list does nothing. Copying an event copies no receivers:
// subscriptions belong to the live object, not to its data.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{
using ReceiverId = uint64_t;

template <class... Args>
class Event
{
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    template <class T, class U>
    void Add(T* target, void (U::*method)(Args...))
    {
        static_assert(std::is_base_of_v<U, T>, "the method must belong to the target's class");
        static_assert(sizeof(method) <= sizeof(Entry::method), "member function pointer too large");
        Entry e;
        e.target = static_cast<U*>(target);
        std::memcpy(e.method, &method, sizeof(method));
        e.methodSize = sizeof(method);
        e.thunk = &MemberThunk<U>;
        e.id = NextId();
        m_Entries.push_back(std::move(e));
    }

    // A free receiver (lambda, function). Returns the id that removes it.
    ReceiverId Add(Function fn)
    {
        Entry e;
        e.function = std::make_shared<Function>(std::move(fn));
        e.thunk = &FunctionThunk;
        e.id = NextId();
        ReceiverId id = e.id;
        m_Entries.push_back(std::move(e));
        return id;
    }

    // Removes the first (oldest) receiver equal to (target, method). Returns whether one was found.
    template <class T, class U>
    bool Remove(T* target, void (U::*method)(Args...))
    {
        const void* t = static_cast<U*>(target);
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
        {
            const Entry& e = m_Entries[i];
            if (e.thunk && e.target == t && e.methodSize == sizeof(method) &&
                std::memcmp(e.method, &method, sizeof(method)) == 0)
            {
                Drop(i);
                return true;
            }
        }
        return false;
    }

    bool Remove(ReceiverId id)
    {
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].thunk && m_Entries[i].id == id)
            {
                Drop(i);
                return true;
            }
        return false;
    }

    void Clear()
    {
        for (std::size_t i = m_Entries.size(); i-- > 0;)
            Drop(i);
    }

    void Invoke(Args... args)
    {
        const std::size_t count = m_Entries.size();
        ++m_Raising;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!m_Entries[i].thunk)
                continue;
            // A copy, because the receiver may remove itself or add receivers (and so move the
            // list) while it runs. Copying allocates nothing.
            Entry e = m_Entries[i];
            e.thunk(e, args...);
        }
        if (--m_Raising == 0 && m_Dead > 0)
            Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    // Room for `receivers` in all, so adding up to that many later allocates nothing (a member
    // receiver; a free one still makes its function).
    void Reserve(std::size_t receivers) { m_Entries.reserve(receivers + m_Dead); }

    bool IsEmpty() const { return Count() == 0; }
    std::size_t Count() const { return m_Entries.size() - m_Dead; }

private:
    struct Entry
    {
        void (*thunk)(const Entry&, Args...) = nullptr; // null once removed during a raise
        void* target = nullptr;
        alignas(std::max_align_t) unsigned char method[2 * sizeof(void*)] = {};
        std::size_t methodSize = 0;
        std::shared_ptr<Function> function;
        ReceiverId id = 0;
    };

    template <class U>
    static void MemberThunk(const Entry& e, Args... args)
    {
        void (U::*method)(Args...);
        std::memcpy(&method, e.method, sizeof(method));
        (static_cast<U*>(e.target)->*method)(args...);
    }
    static void FunctionThunk(const Entry& e, Args... args) { (*e.function)(args...); }

    static ReceiverId NextId()
    {
        static ReceiverId next = 1;
        return next++;
    }

    void Drop(std::size_t i)
    {
        Entry& e = m_Entries[i];
        if (!e.thunk)
            return;
        if (m_Raising > 0)
        {
            e.thunk = nullptr; // compacted when the outermost raise ends
            e.target = nullptr;
            ++m_Dead;
        }
        else
        {
            m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void Compact()
    {
        std::erase_if(m_Entries, [](const Entry& e) { return !e.thunk; });
        m_Dead = 0;
    }

    std::vector<Entry> m_Entries;
    std::size_t m_Dead = 0;
    int m_Raising = 0;
};
} // namespace engine
