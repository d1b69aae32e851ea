#pragma once
// ReadContext: where a value being read sits (file and JSON pointer), where its faults go, and how
// its references are resolved. Field readers and validation functions report through it.

#include "engine/assets/ContentFault.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;

// What a reference in content names.
enum class ReferenceKind
{
    Object,    // {"object": "localId"}: an object of the same prefab or scene
    Component, // {"component": "localId"}: a component of the same prefab or scene
    Asset,     // {"asset": "Name"}: a data asset, by file name
    Prefab,    // {"prefab": "Name"}: a prefab's root, by file name
};

// Turns the names in references into live objects. The loader implements it per file.
class ReferenceResolver
{
public:
    virtual ~ReferenceResolver() = default;
    // The target, or null with `whyNot` saying what is missing ("no object with local id 'gun'").
    virtual Object* Resolve(ReferenceKind kind, const std::string& key, std::string& whyNot) const = 0;
};

class ReadContext
{
public:
    // `pointer` is where the value being read starts ("" for the document).
    ReadContext(ContentFaults& faults, std::string file, const ReferenceResolver* resolver, std::string pointer = {});

    // A fault at the current location.
    void Fault(std::string problem, std::string expected);
    // A fault at `relativePointer` ("/m_Waves/0") below the current location.
    void FaultAt(std::string_view relativePointer, std::string problem, std::string expected);

    const std::string& File() const { return m_File; }
    const std::string& Pointer() const { return m_Pointer; }
    const ReferenceResolver* Resolver() const { return m_Resolver; }
    int FaultCount() const { return static_cast<int>(m_Faults.size()); }

    void Push(std::string_view key);
    void Push(std::size_t index);
    void Pop();

private:
    ContentFaults& m_Faults;
    std::string m_File;
    const ReferenceResolver* m_Resolver;
    std::string m_Pointer;
    std::vector<std::size_t> m_Lengths;
};

// Enters a key or index of the current location for the scope's lifetime.
class PointerScope
{
public:
    PointerScope(ReadContext& context, std::string_view key) : m_Context(context) { context.Push(key); }
    PointerScope(ReadContext& context, std::size_t index) : m_Context(context) { context.Push(index); }
    ~PointerScope() { m_Context.Pop(); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    ReadContext& m_Context;
};

// What a validation function of a type sees: it reports broken invariants of one loaded value.
class Validation
{
public:
    explicit Validation(ReadContext& context) : m_Context(context) {}
    // `relativePointer` is below the value being checked: "" for the value itself, "/m_Waves".
    void Fault(std::string_view relativePointer, std::string problem, std::string expected)
    {
        m_Context.FaultAt(relativePointer, std::move(problem), std::move(expected));
    }
    const std::string& File() const { return m_Context.File(); }

private:
    ReadContext& m_Context;
};

// A short description of a JSON value's kind for messages: "a string", "an array", "null".
std::string DescribeJson(const nlohmann::json& value);
} // namespace engine
