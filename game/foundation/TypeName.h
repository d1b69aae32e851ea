#pragma once
// Readable type names for log messages and object names: the compiler's name of a type, demangled.

#include <string>
#include <typeinfo>

namespace TypeName
{
// "StarterKit::UI::PlayButton" for StarterKit::UI::PlayButton.
std::string Full(const std::type_info& type);
// The last component without namespaces: "PlayButton".
std::string Short(const std::type_info& type);

template <class T>
std::string Full()
{
    return Full(typeid(T));
}
template <class T>
std::string Short()
{
    return Short(typeid(T));
}
} // namespace TypeName
