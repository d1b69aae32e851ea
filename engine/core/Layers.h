#pragma once
// The 32 layers: an index 0–31 on every GameObject and a name per index. Layer masks are 32-bit
// sets of indices.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{
class Layers
{
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // Mask of the named layers; unknown names are skipped.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Back to the defaults: 0 "Default", 5 "UI", the rest unnamed.
    static void ResetNames();

private:
    static std::array<std::string, kCount>& Names();
};
} // namespace engine
