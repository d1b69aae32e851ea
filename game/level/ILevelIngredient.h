#pragma once
// ILevelIngredient: anything that can be picked by LevelIngredientExtension: its unlock level and
// weight, and whether it may be picked at all.

#include "game/level/LevelIngredientData.h"

namespace StarterKit
{
class ILevelIngredient
{
public:
    virtual ~ILevelIngredient() = default;
    virtual LevelIngredientData Ingredient() const = 0;
    virtual bool Enabled() const = 0;
};
} // namespace StarterKit
