#pragma once
// TypeRegistry: every component, data-asset and record type that content may name, with its
// serialised fields, how to make one and how to check one.
//
// Types register themselves next to their own code (see TypeBuilder.h); nothing lists them
// centrally. Lookups are by the name content uses ("Gate") or by C++ type.

#include "engine/assets/ReadContext.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{
class Component;
class Asset;
class Object;

enum class TypeKind
{
    Component, // added to objects in prefabs and the scene
    Asset,     // one JSON file under assets/
    Record,    // a plain value nested inside other types' fields
};

struct FieldInfo
{
    std::string name;     // as content spells it: "m_BaseSpeed"
    // What a value must look like, for messages and tools: "a number". A function, as the names it
    // mentions (enumeration members, other types) may be registered after this type.
    std::string (*expected)() = nullptr;
    // Reads `value` into the field of `owner` (a pointer to the declaring type); faults go to
    // `context`, and a value that cannot be read leaves the field as it was.
    std::function<void(void* owner, const nlohmann::json& value, ReadContext& context)> read;
};

struct TypeInfo
{
    std::string name;
    TypeKind kind = TypeKind::Record;
    std::type_index type = typeid(void);
    bool isAbstract = false;
    std::vector<FieldInfo> fields; // this type's own; the base's are found through `base`

    // The registered base whose fields and checks this type shares (none: typeid(void)).
    std::type_index base = typeid(void);
    void* (*toBase)(void*) = nullptr; // this type's pointer to the base's

    // From an Object of this type (or derived) to a pointer to this type; components and assets.
    void* (*fromObject)(Object*) = nullptr;
    std::unique_ptr<Component> (*makeComponent)() = nullptr;
    std::unique_ptr<Asset> (*makeAsset)() = nullptr;
    std::unique_ptr<Asset> (*cloneAsset)(const Asset&) = nullptr;

    // Checks of invariants the type keeps, run after its fields were read.
    std::vector<std::function<void(const void* value, Validation& validation)>> validators;
};

namespace TypeRegistry
{
// Adds a type; a second type with the same name or C++ type replaces nothing and is reported as
// an error in the log (two registrations are a developer's mistake).
TypeInfo& Add(TypeInfo info);
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
// The registered base of `type`, or null.
const TypeInfo* Base(const TypeInfo& type);
// A field of `type` or of its bases, and `owner` converted to the declaring type's pointer.
const FieldInfo* FindField(const TypeInfo& type, std::string_view name, void*& owner);
// Every field name of `type` and its bases, for "expected one of" messages.
std::string FieldNames(const TypeInfo& type);
// Runs the validators of `type` and its bases over `value`.
void Validate(const TypeInfo& type, const void* value, ReadContext& context);
// Registered name of a C++ type, or a readable C++ name when it is not registered.
std::string NameOf(std::type_index type);
} // namespace TypeRegistry

// Enumerations are written by member name. Each enumeration type registers its names once.
namespace Enums
{
void Register(std::type_index type, std::vector<std::pair<std::string, int64_t>> members);
// The value of member `name`; false when there is no such member or type.
bool Find(std::type_index type, std::string_view name, int64_t& value);
bool IsRegistered(std::type_index type);
// "SINGLE, DOUBLE, TRIPLE"
std::string MemberNames(std::type_index type);

template <class E>
bool Register(std::initializer_list<std::pair<const char*, E>> members)
{
    static_assert(std::is_enum_v<E>, "Enums::Register takes an enumeration type");
    std::vector<std::pair<std::string, int64_t>> list;
    for (const auto& m : members)
        list.emplace_back(m.first, static_cast<int64_t>(m.second));
    Register(typeid(E), std::move(list));
    return true;
}
} // namespace Enums

// Reads the fields of a registered record type into `value`; unknown types and fields are faults.
void ReadRecord(void* value, std::type_index type, const nlohmann::json& json, ReadContext& context);
// Reads the fields in `json` (skipping the `reserved` keys) into an object of `type`, then runs the
// type's validators.
void ReadFields(void* value, const TypeInfo& type, const nlohmann::json& json, ReadContext& context,
                std::initializer_list<std::string_view> reserved);
} // namespace engine
