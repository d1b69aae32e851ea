/*
 * Keeps one process-wide list of texture descriptions, searched linearly by id. It copies the
 * descriptions but not the pixels, so an owner must keep its pixel memory alive while registered.
 */
#include "engine/ui/UiTextureRegistry.h"

#include <algorithm>

namespace engine
{
std::vector<UiTexture>& UiTextureRegistry::List()
{
    // Never destroyed: fonts and sprites held in other statics unregister during exit.
    static auto* list = new std::vector<UiTexture>();
    return *list;
}

uint32_t UiTextureRegistry::Register(UiTexture texture)
{
    // The counter only goes up, so unregistering does not free an id for reuse.
    static uint32_t next = 1;
    texture.id = next++;
    List().push_back(texture);
    return texture.id;
}

void UiTextureRegistry::Update(const UiTexture& texture)
{
    for (UiTexture& t : List())
        if (t.id == texture.id)
        {
            t = texture;
            return;
        }
}

void UiTextureRegistry::Unregister(uint32_t id)
{
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const UiTexture& t) { return t.id == id; }), list.end());
}

const UiTexture* UiTextureRegistry::Find(uint32_t id)
{
    for (const UiTexture& t : List())
        if (t.id == id)
            return &t;
    // A returned pointer refers into the vector, so a later Register or Unregister can invalidate
    // it.
    return nullptr;
}

const std::vector<UiTexture>& UiTextureRegistry::All()
{
    WhiteTextureId(); // always listed
    return List();
}

uint32_t UiTextureRegistry::WhiteTextureId()
{
    static const uint8_t white[4] = {255, 255, 255, 255};
    // Registered once, on first use; the leading 0 is replaced by the id Register assigns.
    static const uint32_t id = Register({0, 1, 1, UiTextureFormat::RGBA8, white, 1});
    return id;
}
} // namespace engine
