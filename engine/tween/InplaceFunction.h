#pragma once
// InplaceFunction: a callable kept inside the object, never on the heap, so that a tween's
// callbacks cost no allocation however often tweens start and finish.
//
// The limit: a callable whose captures take more than kCapacity bytes (48: a `this`, a Ref and a
// few numbers) or that needs a stricter alignment than a pointer's does not compile. Capture a
// pointer or a Ref to larger state instead. Move-only.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine
{
template <class Signature>
class InplaceFunction;

template <class R, class... Args>
class InplaceFunction<R(Args...)>
{
public:
    static constexpr std::size_t kCapacity = 48;

    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InplaceFunction(F&& f)
    {
        Emplace(std::forward<F>(f));
    }

    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return m_Invoke != nullptr; }

    R operator()(Args... args) { return m_Invoke(m_Storage, std::forward<Args>(args)...); }

    void Reset()
    {
        if (m_Manage)
            m_Manage(m_Storage, nullptr);
        m_Invoke = nullptr;
        m_Manage = nullptr;
    }

private:
    template <class F>
    void Emplace(F&& f)
    {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= kCapacity,
                      "this callable's captures exceed InplaceFunction::kCapacity (48 bytes): capture a pointer "
                      "or a Ref to the state instead");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "this callable needs a stricter alignment");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "the callable must be nothrow-movable");
        ::new (static_cast<void*>(m_Storage)) Stored(std::forward<F>(f));
        m_Invoke = [](void* storage, Args... args) -> R {
            return (*static_cast<Stored*>(storage))(std::forward<Args>(args)...);
        };
        // (self, null): destroy self. (self, source): move-construct self from source, destroy source.
        m_Manage = [](void* self, void* source) {
            if (source)
            {
                ::new (self) Stored(std::move(*static_cast<Stored*>(source)));
                static_cast<Stored*>(source)->~Stored();
            }
            else
                static_cast<Stored*>(self)->~Stored();
        };
    }

    void MoveFrom(InplaceFunction& other)
    {
        if (!other.m_Invoke)
            return;
        other.m_Manage(m_Storage, other.m_Storage);
        m_Invoke = other.m_Invoke;
        m_Manage = other.m_Manage;
        other.m_Invoke = nullptr;
        other.m_Manage = nullptr;
    }

    alignas(std::max_align_t) unsigned char m_Storage[kCapacity];
    R (*m_Invoke)(void*, Args...) = nullptr;
    void (*m_Manage)(void*, void*) = nullptr;
};
} // namespace engine
