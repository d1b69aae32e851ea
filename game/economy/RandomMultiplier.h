#pragma once
// RandomMultiplier: a designer-authored list of reward multipliers, each with a weight, and the
// weighted draw the level run controller makes when a level is won (the slot machine's reel shows
// the same list in proportion to the weights).
//
// SelectRandomMultiplier returns entry i with probability m_Weight(i) / (sum of the weights),
// walking the entries in authored order with one draw of the shared random generator; entries of
// weight 0 are never returned and the same amount may stand in several entries.
//
// A list with no entry of positive weight cannot be drawn from. Loading refuses such a list; one
// built in code draws amount 1 (the reward unchanged) with a warning, rather than the empty record
// whose amount 0 would take back the base reward already paid.

#include "engine/assets/Assets.h"
#include "game/economy/Multiplier.h"

#include <vector>

class RandomMultiplier : public engine::Asset
{
    VARNOCK_FIELDS(RandomMultiplier);

public:
    RandomMultiplier() = default;
    RandomMultiplier(const RandomMultiplier& other) = default;
    explicit RandomMultiplier(std::vector<Multiplier> multipliers) : m_Multipliers(std::move(multipliers)) {}

    // The authored entries, in authored order.
    const std::vector<Multiplier>& Multipliers() const { return m_Multipliers; }

    // One entry, by value, drawn in proportion to its weight (see above).
    Multiplier SelectRandomMultiplier() const;

    // What a list that cannot be drawn from yields: amount 1, weight 0.
    static constexpr Multiplier NEUTRAL_MULTIPLIER{1, 0};

private:
    std::vector<Multiplier> m_Multipliers;
};
