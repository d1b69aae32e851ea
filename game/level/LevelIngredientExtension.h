#pragma once
// LevelIngredientExtension: a weighted pick among ingredients unlocked at a player level.
//
// An ingredient is eligible when its UnlockLevel <= the level and it is Enabled. A float r is drawn
// in [0, total eligible weight] (both ends included) and the array is walked in order with a running
// total of the eligible weights; the first element (eligible or not) after which the total reaches
// r is picked, the last element when none is. So with every weight 0 the first element is picked
// even if it is not eligible, and with none eligible element 0 is.
//
// An empty array has no ingredient to pick: the index is -1 and GetIngredient answers null
// instead of reading outside the array.

#include "game/level/ILevelIngredient.h"

#include <cstdint>
#include <vector>

namespace StarterKit
{
class LevelIngredientExtension
{
public:
    // Index into `ingredients`, or -1 for an empty array. Null entries count as not eligible.
    static int GetIngredientIndex(const std::vector<ILevelIngredient*>& ingredients, int32_t currentLevel);
    // The picked ingredient, or null for an empty array.
    static ILevelIngredient* GetIngredient(const std::vector<ILevelIngredient*>& ingredients, int32_t currentLevel);
};
} // namespace StarterKit
