/*
 * Picks one ingredient at random in proportion to its weight, in two passes over the same list:
 * the first sums the eligible weights, the second walks until a running total reaches a number
 * drawn from that sum. Both passes share IsEligible, so their totals agree.
 */
#include "game/level/LevelIngredientExtension.h"

#include "engine/math/Random.h"

namespace StarterKit
{
namespace
{
bool IsEligible(const ILevelIngredient* ingredient, int32_t currentLevel)
{
    return ingredient && ingredient->Ingredient().UnlockLevel <= currentLevel && ingredient->Enabled();
}
} // namespace

int LevelIngredientExtension::GetIngredientIndex(const std::vector<ILevelIngredient*>& ingredients, int32_t currentLevel)
{
    // 1. and 2.
    float sum = 0.0f;
    for (const ILevelIngredient* ingredient : ingredients)
        if (IsEligible(ingredient, currentLevel))
            sum += ingredient->Ingredient().Weight;
    // 3.
    const float r = engine::Random::Range(0.0f, sum);
    // 4.
    float total = 0.0f;
    // Weights 2, 5 (locked) and 3 give a sum of 5; a draw of 2.5 gets past the totals 2 and 2 and
    // stops at index 2.
    for (std::size_t i = 0; i < ingredients.size(); ++i)
    {
        if (IsEligible(ingredients[i], currentLevel))
            total += ingredients[i]->Ingredient().Weight;
        if (total >= r)
            return static_cast<int>(i);
    }
    // 5.
    return static_cast<int>(ingredients.size()) - 1;
}

ILevelIngredient* LevelIngredientExtension::GetIngredient(const std::vector<ILevelIngredient*>& ingredients,
                                                           int32_t currentLevel)
{
    const int index = GetIngredientIndex(ingredients, currentLevel);
    if (index < 0)
        return nullptr;
    return ingredients[static_cast<std::size_t>(index)];
}
} // namespace StarterKit
