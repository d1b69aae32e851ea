/*
 * Stores named overrides as Vector4 entries in one list, searched linearly by name. Setters
 * overwrite a match or append, so a name occurs at most once. Getters return the caller's fallback
 * when the search finds nothing.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine
{
// The pointer goes stale once the list grows or is cleared, so callers use it at once.
MaterialPropertyBlock::Entry* MaterialPropertyBlock::FindEntry(const std::string& name)
{
    for (Entry& e : m_Entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::FindEntry(const std::string& name) const
{
    for (const Entry& e : m_Entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

void MaterialPropertyBlock::SetColor(const std::string& name, const Color& value)
{
    Vector4 v(value.r, value.g, value.b, value.a);
    if (Entry* e = FindEntry(name))
        e->value = v;
    else
        m_Entries.push_back({name, v});
}

void MaterialPropertyBlock::SetFloat(const std::string& name, float value)
{
    // The value fills all four components: after setting 0.5, GetColor on that name gives 0.5 in
    // every channel, alpha included.
    if (Entry* e = FindEntry(name))
        e->value = Vector4(value);
    else
        m_Entries.push_back({name, Vector4(value)});
}

Color MaterialPropertyBlock::GetColor(const std::string& name, const Color& fallback) const
{
    const Entry* e = FindEntry(name);
    return e ? Color{e->value.x, e->value.y, e->value.z, e->value.w} : fallback;
}

float MaterialPropertyBlock::GetFloat(const std::string& name, float fallback) const
{
    const Entry* e = FindEntry(name);
    return e ? e->value.x : fallback;
}

bool MaterialPropertyBlock::HasProperty(const std::string& name) const
{
    return FindEntry(name) != nullptr;
}
} // namespace engine
