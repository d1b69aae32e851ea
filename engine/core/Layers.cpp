/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. Lookups and edits share the table behind Names(), so a rename takes effect at the next
 * lookup.
 */
#include "engine/core/Layers.h"

#include "engine/log/Log.h"

namespace engine
{
std::array<std::string, Layers::kCount>& Layers::Names()
{
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n{};
        n[0] = "Default";
        n[5] = "UI";
        return n;
    }();
    return names;
}

int Layers::NameToLayer(std::string_view name)
{
    const auto& names = Names();
    // Unnamed slots are skipped, so an empty name gives -1. If two layers share a name, the lower
    // index wins.
    for (int i = 0; i < kCount; ++i)
        if (!names[i].empty() && names[i] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer)
{
    static const std::string empty;
    return layer >= 0 && layer < kCount ? Names()[layer] : empty;
}

void Layers::SetName(int layer, std::string name)
{
    if (layer < 0 || layer >= kCount)
    {
        Log::Error("Layers::SetName: layer " + std::to_string(layer) + " is outside 0-31");
        return;
    }
    Names()[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names)
{
    // With the default names, {"Default", "UI"} gives 1 | 32 = 33. The unsigned 1u keeps the shift
    // well defined for layer 31.
    uint32_t mask = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0)
            mask |= 1u << l;
    return mask;
}

void Layers::ResetNames()
{
    auto& names = Names();
    names.fill({});
    names[0] = "Default";
    names[5] = "UI";
}
} // namespace engine
