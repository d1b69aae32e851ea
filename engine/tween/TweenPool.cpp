/*
 * Hands out tween slots by index from a last-in, first-out free list, adding a block when the list
 * runs dry. Freeing a slot resets it and advances its generation, so Find refuses an index and
 * generation kept from an earlier use.
 */
#include "engine/tween/TweenInternal.h"

namespace engine::detail
{
void TweenPool::Grow()
{
    // Slot 0 of the first block is never handed out: index 0 means "none".
    const uint32_t first = Capacity();
    s_Blocks.push_back(std::make_unique<Block>());
    s_Free.reserve(Capacity());
    // Pushed from high to low, so Allocate, taking from the back, hands out low indices first.
    for (uint32_t i = Capacity(); i-- > first;)
        if (i != 0)
            s_Free.push_back(i);
}

void TweenPool::Reserve(uint32_t count)
{
    while (Capacity() < count + 1)
        Grow();
}

uint32_t TweenPool::Allocate()
{
    if (s_Free.empty())
        Grow();
    const uint32_t index = s_Free.back();
    s_Free.pop_back();
    return index;
}

void TweenPool::Free(uint32_t index)
{
    TweenSlot& s = At(index);
    const uint32_t generation = s.generation + 1;
    s = TweenSlot{};
    // Generation 0 is skipped on wrap-around.
    s.generation = generation == 0 ? 1 : generation;
    s_Free.push_back(index);
}

TweenSlot* TweenPool::Find(uint32_t index, uint32_t generation)
{
    if (index == 0 || index >= Capacity())
        return nullptr;
    TweenSlot& s = At(index);
    if (s.generation != generation || s.state == TweenState::Free)
        return nullptr;
    return &s;
}
} // namespace engine::detail
