/*
 * Tracks the JSON pointer of the value being read and records each fault under it, together with
 * the file name. Push appends one segment and remembers the length before it; Pop cuts the pointer
 * back to that length. The two must therefore pair up in stack order, which PointerScope ensures
 * for its own scope. Faults go into a list held by reference, so that list must outlive the
 * context.
 */
#include "engine/assets/ReadContext.h"

#include <nlohmann/json.hpp>

namespace engine
{
ReadContext::ReadContext(ContentFaults& faults, std::string file, const ReferenceResolver* resolver,
                         std::string pointer)
    : m_Faults(faults), m_File(std::move(file)), m_Resolver(resolver), m_Pointer(std::move(pointer))
{
}

void ReadContext::Fault(std::string problem, std::string expected)
{
    m_Faults.push_back({m_File, m_Pointer, std::move(problem), std::move(expected)});
}

void ReadContext::FaultAt(std::string_view relativePointer, std::string problem, std::string expected)
{
    std::string pointer = m_Pointer;
    // Both spellings work: at "/a", the relative pointers "0" and "/0" each give "/a/0". An empty
    // one adds no slash, since "/a/" would name a member with an empty key.
    if (!relativePointer.empty() && relativePointer.front() != '/')
        pointer += '/';
    pointer += relativePointer;
    m_Faults.push_back({m_File, std::move(pointer), std::move(problem), std::move(expected)});
}

void ReadContext::Push(std::string_view key)
{
    // Must come before the append, because Pop truncates to this length.
    m_Lengths.push_back(m_Pointer.size());
    AppendPointerToken(m_Pointer, key);
}

void ReadContext::Push(std::size_t index)
{
    m_Lengths.push_back(m_Pointer.size());
    m_Pointer += '/';
    m_Pointer += std::to_string(index);
}

void ReadContext::Pop()
{
    // Needs a Push that is still open, as back() on an empty vector is undefined.
    m_Pointer.resize(m_Lengths.back());
    m_Lengths.pop_back();
}

std::string DescribeJson(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
        return "the number " + std::to_string(value.get<int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return "the number " + std::to_string(value.get<uint64_t>());
    case nlohmann::json::value_t::number_float:
        // dump() writes 0.5 as "0.5", where std::to_string would give "0.500000".
        return "the number " + value.dump();
    case nlohmann::json::value_t::string:
    {
        const std::string& s = value.get_ref<const std::string&>();
        // Up to 40 bytes are quoted whole; from 41 on only the kind is named, which keeps messages
        // short.
        if (s.size() <= 40)
            return "the string \"" + s + "\"";
        return "a string";
    }
    case nlohmann::json::value_t::array:
        return "an array of " + std::to_string(value.size());
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unreadable value";
    }
}
} // namespace engine
