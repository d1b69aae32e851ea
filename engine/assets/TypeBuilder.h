#pragma once
// Registering a type with content: a few lines next to the type.
//
// In the class (any access section), once:
//
//     class Gate : public Effector
//     {
//         VARNOCK_FIELDS(Gate);
//         float m_Multiplier = 2.0f;
//         ...
//     };
//
// In Gate.cpp (inside or outside the type's namespace):
//
//     void Gate::DescribeFields(engine::TypeBuilder<Gate>& t)
//     {
//         t.Base<Effector>();                        // shares Effector's fields and checks
//         t.Field("m_Multiplier", &Gate::m_Multiplier);
//         t.Validate([](const Gate& g, engine::Validation& v) {
//             if (g.m_Multiplier < 1.0f)
//                 v.Fault("/m_Multiplier", "a gate multiplier below 1", "a multiplier of 1 or more");
//         });
//     }
//     VARNOCK_REGISTER_COMPONENT(Gate, "Gate");
//
// A value kept behind accessors is read with Property instead of Field:
//
//     t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius,
//                [](const float& r, engine::Validation& v) { if (r < 0) v.Fault("", "a negative radius", "0 or more"); });
//
// VARNOCK_REGISTER_ASSET for data assets (types derived from engine::Asset), VARNOCK_REGISTER_RECORD
// for plain records nested in fields, VARNOCK_REGISTER_ENUM for the member names of an enumeration.
// Component registration also tells the core how to copy the type (ComponentTypes::Register), so
// Instantiate can copy it.
//
// Static registration lives in the type's object file: a program that reads content must link the
// libraries holding its types whole (CMake: $<LINK_LIBRARY:WHOLE_ARCHIVE,lib>), or a type nothing
// else calls would be dropped by the linker and read as unknown.

#include "engine/assets/Asset.h"
#include "engine/assets/FieldReaders.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <type_traits>

namespace engine
{
template <class T>
class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : m_Info(info) {}

    // A serialised field, read by the reader of its C++ type (FieldReaders.h). `member` may be a
    // member of a base class of T.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member)
    {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "the field must be a member of the type");
        FieldInfo field;
        field.name = std::move(name);
        field.expected = &ExpectedText<M>;
        field.read = [member](void* owner, const nlohmann::json& value, ReadContext& context) {
            ReadValue(static_cast<T*>(owner)->*member, value, context);
        };
        m_Info.fields.push_back(std::move(field));
        return *this;
    }

    // A numeric field (or a list of numbers) that content may set only within `range`: a count or
    // size the game allocates or loops over, a multiplier, a gap. A value outside is a fault at
    // the field (or the element) and leaves the field untouched.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member, FieldRange<detail::RangedElement<M>> range)
    {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "the field must be a member of the type");
        FieldInfo field;
        field.name = std::move(name);
        field.expected = &ExpectedText<M>;
        field.read = [member, range](void* owner, const nlohmann::json& value, ReadContext& context) {
            M read = static_cast<T*>(owner)->*member;
            const int faultsBefore = context.FaultCount();
            ReadValue(read, value, context);
            if (context.FaultCount() == faultsBefore && detail::CheckRange(read, range, value, context))
                static_cast<T*>(owner)->*member = std::move(read);
        };
        m_Info.fields.push_back(std::move(field));
        return *this;
    }

    // A serialised value read through the type's accessors rather than a member: for state kept
    // outside plain members, or a value that must go through a setter. `get` gives the value the
    // content is read into (and what stays when the read fails); `set` receives the read value.
    // Either may be a member function (of T or a base) or a callable taking the object first.
    // `check`, when given, sees the value as written before `set` and refuses it by reporting a
    // fault (pointers are relative to the field: "" for the value itself); a refused or unreadable
    // value never reaches `set`.
    template <class Get, class Set>
    TypeBuilder& Property(std::string name, Get get, Set set,
                          std::function<void(const std::remove_cvref_t<std::invoke_result_t<Get, const T&>>& value,
                                             Validation& validation)>
                              check = {})
    {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        static_assert(std::is_invocable_v<Set, T&, const V&>, "the setter must take the getter's value");
        FieldInfo field;
        field.name = std::move(name);
        field.expected = &ExpectedText<V>;
        field.read = [get, set, check](void* owner, const nlohmann::json& json, ReadContext& context) {
            T& object = *static_cast<T*>(owner);
            V value = std::invoke(get, std::as_const(object));
            const int faultsBefore = context.FaultCount();
            ReadValue(value, json, context);
            if (check && context.FaultCount() == faultsBefore)
            {
                Validation validation(context);
                check(value, validation);
            }
            if (context.FaultCount() == faultsBefore)
                std::invoke(set, object, value);
        };
        m_Info.fields.push_back(std::move(field));
        return *this;
    }

    // The fields and checks of registered base B apply to T as well.
    template <class B>
    TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B> takes a base class of the type");
        m_Info.base = typeid(B);
        m_Info.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    // A check of an invariant, run after the fields were read (and references resolved).
    TypeBuilder& Validate(std::function<void(const T& value, Validation& validation)> check)
    {
        m_Info.validators.push_back(
            [check = std::move(check)](const void* value, Validation& v) { check(*static_cast<const T*>(value), v); });
        return *this;
    }

private:
    TypeInfo& m_Info;
};

namespace detail
{
struct FieldAccess
{
    template <class T>
    static void Describe(TypeBuilder<T>& builder)
    {
        T::DescribeFields(builder);
    }
};

template <class T>
bool RegisterType(TypeKind kind, const char* name)
{
    TypeInfo info;
    info.name = name;
    info.kind = kind;
    info.type = typeid(T);
    info.isAbstract = std::is_abstract_v<T>;
    if constexpr (std::is_base_of_v<Component, T>)
    {
        static_assert(!std::is_same_v<T, Transform>, "the Transform is written as an object's \"transform\"");
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        if constexpr (!std::is_abstract_v<T>)
        {
            static_assert(std::is_default_constructible_v<T>, "a component type needs a default constructor");
            info.makeComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            ComponentTypes::Register<T>();
        }
    }
    else if constexpr (std::is_base_of_v<Asset, T>)
    {
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        if constexpr (!std::is_abstract_v<T>)
        {
            static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                          "a data asset type needs a default and a copy constructor");
            info.makeAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
            info.cloneAsset = [](const Asset& a) -> std::unique_ptr<Asset> {
                return std::make_unique<T>(static_cast<const T&>(a));
            };
        }
    }
    else
        static_assert(std::is_default_constructible_v<T>, "a record type needs a default constructor");
    TypeInfo& added = TypeRegistry::Add(std::move(info));
    TypeBuilder<T> builder(added);
    FieldAccess::Describe(builder);
    return true;
}
} // namespace detail
} // namespace engine

// Inside a class: declares the DescribeFields function that lists its fields and lets the
// registry read them.
#define VARNOCK_FIELDS(Type)                                                                             \
    friend struct ::engine::detail::FieldAccess;                                                       \
    static void DescribeFields(::engine::TypeBuilder<Type>& t)

#define VARNOCK_DETAIL_CONCAT2(a, b) a##b
#define VARNOCK_DETAIL_CONCAT(a, b) VARNOCK_DETAIL_CONCAT2(a, b)
#define VARNOCK_DETAIL_REGISTER(Type, Kind, Name)                                                        \
    [[maybe_unused]] static const bool VARNOCK_DETAIL_CONCAT(s_VarnockRegistered, __LINE__) =             \
        ::engine::detail::RegisterType<Type>(Kind, Name)

// At namespace scope in the type's .cpp. Name is what content writes in "type".
#define VARNOCK_REGISTER_COMPONENT(Type, Name) VARNOCK_DETAIL_REGISTER(Type, ::engine::TypeKind::Component, Name)
#define VARNOCK_REGISTER_ASSET(Type, Name) VARNOCK_DETAIL_REGISTER(Type, ::engine::TypeKind::Asset, Name)
#define VARNOCK_REGISTER_RECORD(Type, Name) VARNOCK_DETAIL_REGISTER(Type, ::engine::TypeKind::Record, Name)
// VARNOCK_REGISTER_ENUM(EFireType, {"SINGLE", EFireType::SINGLE}, {"DOUBLE", EFireType::DOUBLE});
#define VARNOCK_REGISTER_ENUM(Type, ...)                                                                 \
    [[maybe_unused]] static const bool VARNOCK_DETAIL_CONCAT(s_VarnockRegisteredEnum, __LINE__) =         \
        ::engine::Enums::Register<Type>({__VA_ARGS__})
