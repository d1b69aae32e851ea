/*
 * Keeps the process-wide tables of content types and enumerations, and uses them to fill C++
 * objects from JSON. Registration stores a TypeInfo indexed by name and by C++ type. ReadFields
 * looks each JSON key up along the type's chain of bases, calls the reader of the field it finds,
 * and runs the validators last. Objects travel as void pointers, so each step to a base must also
 * convert the pointer with toBase. The tables have no locking.
 */
#include "engine/assets/TypeRegistry.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <unordered_map>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace engine
{
namespace
{
struct Tables
{
    // Stable addresses: TypeInfo references are handed out and kept.
    std::vector<std::unique_ptr<TypeInfo>> types;
    // std::less<> allows lookup by string_view without building a std::string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    struct EnumTable
    {
        std::vector<std::pair<std::string, int64_t>> members;
    };
    std::unordered_map<std::type_index, EnumTable> enums;
};

Tables& Registry()
{
    // Built on the first call, because registrations run from static initialisers in other source
    // files, and a plain global here might not be constructed yet.
    static Tables tables;
    return tables;
}

std::string Demangle(const char* name)
{
#if defined(__GNUG__)
    int status = 0;
    // The buffer comes from malloc, so it is copied and then released with free.
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && readable)
    {
        std::string result = readable;
        std::free(readable);
        return result;
    }
#endif
    return name;
}
} // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info)
{
    Tables& t = Registry();
    auto named = t.byName.find(info.name);
    auto typed = t.byType.find(info.type);
    // A clash on either the name or the C++ type refuses the newcomer, so both indexes keep
    // describing the same set of types.
    if (named != t.byName.end() || typed != t.byType.end())
    {
        Log::Error("TypeRegistry: the type " + info.name + " is registered twice; the first registration stays");
        // The caller still describes fields into something; hand it a throwaway entry.
        static TypeInfo discarded;
        // One entry serves every refused registration, so its contents last only until the next
        // refusal.
        discarded = std::move(info);
        discarded.fields.clear();
        discarded.validators.clear();
        return discarded;
    }
    t.types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* added = t.types.back().get();
    // The keys come from the stored entry, since info has been moved from.
    t.byName.emplace(added->name, added);
    t.byType.emplace(added->type, added);
    return *added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    Tables& t = Registry();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type)
{
    Tables& t = Registry();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Base(const TypeInfo& type)
{
    // typeid(void) marks a type without a base. A base that is named but not registered also ends
    // in null, through Find.
    if (type.base == std::type_index(typeid(void)))
        return nullptr;
    return Find(type.base);
}

// On success, owner has moved from the object to the base part that declares the field, which is
// the pointer that field's reader casts back. The search starts at the type itself, so its field
// hides a base's field of the same name. After a failed search owner may already point at a base.
const FieldInfo* TypeRegistry::FindField(const TypeInfo& type, std::string_view name, void*& owner)
{
    const TypeInfo* at = &type;
    // A chain of bases is short; the bound guards against a registration that names itself.
    for (int depth = 0; at && depth < 32; ++depth)
    {
        for (const FieldInfo& f : at->fields)
            if (f.name == name)
                return &f;
        const TypeInfo* base = Base(*at);
        if (!base || !at->toBase)
            return nullptr;
        owner = at->toBase(owner);
        at = base;
    }
    return nullptr;
}

std::string TypeRegistry::FieldNames(const TypeInfo& type)
{
    std::vector<std::string> names;
    const TypeInfo* at = &type;
    for (int depth = 0; at && depth < 32; ++depth, at = Base(*at))
        for (const FieldInfo& f : at->fields)
            names.push_back(f.name);
    if (names.empty())
        return "no fields (" + type.name + " has none)";
    std::string text = "one of the fields of " + type.name + ": ";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + names[i];
    return text;
}

void TypeRegistry::Validate(const TypeInfo& type, const void* value, ReadContext& context)
{
    const TypeInfo* at = &type;
    // The const is dropped only because toBase takes a plain void pointer; validators receive the
    // object as const.
    void* owner = const_cast<void*>(value);
    Validation validation(context);
    for (int depth = 0; at && depth < 32; ++depth)
    {
        // A type's own checks run before those of its bases.
        for (const auto& check : at->validators)
            check(owner, validation);
        const TypeInfo* base = Base(*at);
        if (!base || !at->toBase)
            return;
        owner = at->toBase(owner);
        at = base;
    }
}

std::string TypeRegistry::NameOf(std::type_index type)
{
    if (const TypeInfo* info = Find(type))
        return info->name;
    std::string name = Demangle(type.name());
    // Engine types read better without their namespace.
    if (name.rfind("engine::", 0) == 0)
        name.erase(0, 8);
    return name;
}

void Enums::Register(std::type_index type, std::vector<std::pair<std::string, int64_t>> members)
{
    // Registering an enumeration again replaces its members, unlike Add, which keeps the first
    // registration.
    Registry().enums[type].members = std::move(members);
}

// The value is written only on a match. Names compare exactly, including case, and the first of
// two equal names wins.
bool Enums::Find(std::type_index type, std::string_view name, int64_t& value)
{
    Tables& t = Registry();
    auto it = t.enums.find(type);
    if (it == t.enums.end())
        return false;
    for (const auto& m : it->second.members)
        if (m.first == name)
        {
            value = m.second;
            return true;
        }
    return false;
}

bool Enums::IsRegistered(std::type_index type) { return Registry().enums.count(type) != 0; }

std::string Enums::MemberNames(std::type_index type)
{
    Tables& t = Registry();
    auto it = t.enums.find(type);
    if (it == t.enums.end())
        return "the member names of " + TypeRegistry::NameOf(type) + " (not registered)";
    std::string text;
    for (std::size_t i = 0; i < it->second.members.size(); ++i)
        text += (i ? ", " : "") + it->second.members[i].first;
    return text;
}

void ReadFields(void* value, const TypeInfo& type, const nlohmann::json& json, ReadContext& context,
                std::initializer_list<std::string_view> reserved)
{
    if (!json.is_object())
    {
        context.Fault(DescribeJson(json), "an object with the fields of " + type.name);
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        const std::string& key = it.key();
        // Reserved keys are left to the caller: neither read nor reported as unknown.
        if (std::find(reserved.begin(), reserved.end(), std::string_view(key)) != reserved.end())
            continue;
        // Faults from the field's reader land at this key. The scope also ends on continue, so the
        // next key starts from the object's pointer again.
        PointerScope at(context, key);
        // Set afresh for each key, because FindField moves it along the bases.
        void* owner = value;
        const FieldInfo* field = TypeRegistry::FindField(type, key, owner);
        if (!field)
        {
            context.Fault("an unknown field \"" + key + "\" of " + type.name, TypeRegistry::FieldNames(type));
            continue;
        }
        field->read(owner, it.value(), context);
    }
    // Runs even after a field has failed, so validators can meet values that were never replaced.
    // The pointer is back at the object here, which is what their relative pointers build on.
    TypeRegistry::Validate(type, value, context);
}

void ReadRecord(void* value, std::type_index type, const nlohmann::json& json, ReadContext& context)
{
    const TypeInfo* info = TypeRegistry::Find(type);
    // A type registered as a component or an asset is refused here too.
    if (!info || info->kind != TypeKind::Record)
    {
        // A developer's omission, reported where content first needs the type.
        context.Fault("a value of " + TypeRegistry::NameOf(type) + ", which has no registered fields",
                      "the type to be registered with VARNOCK_REGISTER_RECORD");
        return;
    }
    // With nothing reserved, each key of a record must name a field.
    ReadFields(value, *info, json, context, {});
}
} // namespace engine
