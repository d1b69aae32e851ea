#pragma once
// MaterialPropertyBlock: per-renderer overrides of material properties, so that one renderer can
// change colour (a hit flash, a team colour) without touching the shared material and without
// breaking instancing. A renderer copies the block when it is set; editing the block afterwards
// changes nothing until it is set again.
//
// Properties the renderer reads: "_Color" (or "_BaseColor"): replaces the material's colour.
// "_EmissionColor": added to the lit colour (rgb). Other names are kept and can be read back.

#include "engine/math/Types.h"

#include <string>
#include <vector>

namespace engine
{
class MaterialPropertyBlock
{
public:
    void SetColor(const std::string& name, const Color& value);
    void SetFloat(const std::string& name, float value);
    // The stored value, or `fallback` when the block has no such property.
    Color GetColor(const std::string& name, const Color& fallback = Color{}) const;
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    bool HasProperty(const std::string& name) const;
    bool isEmpty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }

private:
    struct Entry
    {
        std::string name;
        Vector4 value;
    };
    Entry* FindEntry(const std::string& name);
    const Entry* FindEntry(const std::string& name) const;
    std::vector<Entry> m_Entries;
};
} // namespace engine
