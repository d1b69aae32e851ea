#pragma once
// LevelIngredientData: when an ingredient becomes available (player level) and how often it is
// picked relative to the others. A selection utility beside the chunk data; the game's own level
// building does not use it.

#include <cstdint>

namespace StarterKit
{
struct LevelIngredientData
{
    int32_t UnlockLevel = 0;
    float Weight = 0.0f;
};
} // namespace StarterKit
