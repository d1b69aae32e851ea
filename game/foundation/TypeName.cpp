/*
 * Turns the compiler's type names into readable ones with the C++ ABI's demangler. Short takes the
 * result of Full and cuts off the qualifiers in front.
 */
#include "game/foundation/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace TypeName
{
std::string Full(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Short(const std::type_info& type)
{
    std::string full = Full(type);
    // The namespace ends at the last "::" outside template arguments.
    int depth = 0;
    // For "A::B<C::D>" this ends at 3, as the "::" inside the brackets is at depth 1, and the
    // result is "B<C::D>".
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
    {
        char c = full[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}
} // namespace TypeName
