#pragma once
// WeightedRandomizer<T>: draws one element from a set of elements with integer weights, with
// replacement, using the engine's shared random generator.
//
// Elements are walked in the order they were first added; re-adding an element replaces its
// weight without moving it. The draw r is uniform in [1, sum]; walking the elements, each one
// subtracts its weight from r and the first that brings r to 0 or below is chosen. So weights
// {A: 1, B: 3} give A for r = 1 and B for r = 2, 3, 4. With every weight 0 the last element is
// chosen; an empty randomizer answers T{} (null for pointers and references).

#include "engine/math/Random.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

template <class T>
class WeightedRandomizer
{
public:
    // Elements with their weights, in insertion order.
    using Weights = std::vector<std::pair<T, int>>;

    WeightedRandomizer() = default;
    // Takes over `weights` (moved in, not copied). An element must occur at most once.
    explicit WeightedRandomizer(Weights weights) : m_Weights(std::move(weights)) { m_Sum = SumSpawnRates(); }

    int Count() const { return static_cast<int>(m_Weights.size()); }
    int Sum() const { return m_Sum; }
    const Weights& Elements() const { return m_Weights; }

    // No elements any more (the storage is kept for the next ones).
    void Clear()
    {
        m_Weights.clear();
        m_Sum = 0;
    }

    // Inserts `element` with `weight`, or replaces the weight of an element already present.
    void AddElement(const T& element, int weight)
    {
        auto it = std::find_if(m_Weights.begin(), m_Weights.end(), [&](const auto& e) { return e.first == element; });
        if (it != m_Weights.end())
            it->second = weight;
        else
            m_Weights.emplace_back(element, weight);
        m_Sum = SumSpawnRates();
    }

    T TakeOne() const
    {
        // Range's upper bound is exclusive, so [1, m_Sum + 1) is 1 to m_Sum inclusive. With no
        // positive sum there is nothing to draw from: r is 1.
        int64_t r = m_Sum > 0 ? engine::Random::Range(1, m_Sum + 1) : 1;
        T result{};
        for (const auto& [element, weight] : m_Weights)
        {
            result = element;
            r -= weight;
            if (r <= 0)
                break;
        }
        return result;
    }

    // The sum of all weights. Summed wide and capped at the largest int32, so that huge weights
    // cannot wrap the sum into a negative (and the draw into nonsense).
    int SumSpawnRates() const
    {
        int64_t sum = 0;
        for (const auto& entry : m_Weights)
            sum += entry.second;
        return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max() - 1));
    }

private:
    Weights m_Weights;
    int m_Sum = 0;
};
