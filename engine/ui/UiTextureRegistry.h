#pragma once
// UiTextureRegistry: every texture the interface owns (the 1x1 white texture, glyph atlas pages,
// sprites), by id. Owners register a texture, update its description whenever its pixels change
// (bumping the version) and unregister it when they go away. The draw builder copies the list into
// UiDrawData::textures each frame. Ids start at 1 and are never reused.

#include "engine/ui/UiDrawData.h"

#include <vector>

namespace engine
{
class UiTextureRegistry
{
public:
    // Registers `texture` under a new id (its `id` field is ignored) and returns the id.
    static uint32_t Register(UiTexture texture);
    // Replaces the description of a registered texture (same id). Unknown ids are ignored.
    static void Update(const UiTexture& texture);
    static void Unregister(uint32_t id);
    static const UiTexture* Find(uint32_t id);
    static const std::vector<UiTexture>& All();

    // The 1x1 opaque white RGBA8 texture plain images draw with.
    static uint32_t WhiteTextureId();

private:
    static std::vector<UiTexture>& List();
};
} // namespace engine
