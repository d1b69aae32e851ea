#pragma once
// ExtensionMethodsList: in-place random reordering of a list with the engine's shared generator.
//
// Shuffle is the simple shuffle: every position i, in order, is swapped with a position drawn
// uniformly from the whole list (before i, i itself or after it). It is not Fisher–Yates, and the
// resulting orders are not equally likely; level selection and the gate shuffles are tuned to it
// and a fixed random state reproduces the same orders.
//
// A null list or an index outside the list logs an error and leaves the list unchanged.

#include "engine/math/Random.h"

#include <string>
#include <utility>
#include <vector>

namespace ExtensionMethodsList
{
namespace detail
{
void LogNullShuffle();
void LogNullSwap();
void LogSwapOutOfRange(int indexA, int indexB, int count);
} // namespace detail

template <class T>
void Swap(std::vector<T>* list, int indexA, int indexB)
{
    if (!list)
    {
        detail::LogNullSwap();
        return;
    }
    const int count = static_cast<int>(list->size());
    // Negative indices are out of range too: they would read outside the list.
    if (indexA >= 0 && indexB >= 0 && count > indexA && count > indexB)
    {
        T a = std::move((*list)[indexA]);
        (*list)[indexA] = std::move((*list)[indexB]);
        (*list)[indexB] = std::move(a);
    }
    else
    {
        detail::LogSwapOutOfRange(indexA, indexB, count);
    }
}

template <class T>
void Swap(std::vector<T>& list, int indexA, int indexB)
{
    Swap(&list, indexA, indexB);
}

template <class T>
void Shuffle(std::vector<T>* list)
{
    if (!list)
    {
        detail::LogNullShuffle();
        return;
    }
    for (int i = 0; i < static_cast<int>(list->size()); ++i)
        Swap(list, i, engine::Random::Range(0, static_cast<int>(list->size())));
}

template <class T>
void Shuffle(std::vector<T>& list)
{
    Shuffle(&list);
}
} // namespace ExtensionMethodsList
