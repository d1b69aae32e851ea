/*
 * Draws one chunk for each usable category, in category order. Each draw copies the category into
 * the shared scratch list, strikes out what this level already has and what the caller wants
 * avoided, then picks from what is left. When nothing is left the category is refilled whole, so
 * the exclusions are preferences and never cost the level an arena.
 */
#include "game/level/ChunkSequence.h"

#include "engine/math/Random.h"
#include "game/level/ChunkCategory.h"
#include "game/level/LevelDesignChunk.h"

#include <algorithm>

std::vector<engine::Ref<LevelDesignChunk>> ChunkSequence::m_CachedAvailableChunks;

void ChunkSequence::DescribeFields(engine::TypeBuilder<ChunkSequence>& t)
{
    t.Field("m_Categories", &ChunkSequence::m_Categories);
    t.Validate([](const ChunkSequence& s, engine::Validation& v) {
        if (s.m_Categories.empty())
            v.Fault("/m_Categories", "a chunk sequence without categories (a level without arenas)",
                    "at least one ChunkCategory asset");
        for (std::size_t i = 0; i < s.m_Categories.size(); ++i)
            if (!s.m_Categories[i])
                v.Fault("/m_Categories/" + std::to_string(i), "a missing category", "a reference to a ChunkCategory asset");
    });
}
VARNOCK_REGISTER_ASSET(ChunkSequence, "ChunkSequence");

namespace
{
using ChunkList = std::vector<engine::Ref<LevelDesignChunk>>;

// Removes each entry of `list` that also occurs in `remove`, duplicates included, and keeps the
// order of the rest. Every entry is searched for in `remove` linearly, which suits short lists.
void RemoveEvery(ChunkList& list, const ChunkList& remove)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&remove](const engine::Ref<LevelDesignChunk>& chunk) {
                                  return std::find(remove.begin(), remove.end(), chunk) != remove.end();
                              }),
               list.end());
}
} // namespace

// Example: a category {A, B, C} with A already drawn and B to avoid leaves only C. If C is to be
// avoided too, nothing is left, all three return, and even A can be drawn again.
std::vector<engine::Ref<LevelDesignChunk>> ChunkSequence::GetRandomChunks(const ChunkList* chunksToAvoid) const
{
    // 1.
    ChunkList result;
    result.reserve(m_Categories.size());
    // 2.
    for (const engine::Ref<ChunkCategory>& categoryRef : m_Categories)
    {
        const ChunkCategory* category = categoryRef.Get();
        if (!category || category->m_Chunks.empty())
            continue; // refused at load; a hand-built sequence gets no arena for it
        // 2.1
        m_CachedAvailableChunks.clear();
        // A chunk listed twice in its category is copied twice and so has twice the chance.
        m_CachedAvailableChunks.insert(m_CachedAvailableChunks.end(), category->m_Chunks.begin(), category->m_Chunks.end());
        // 2.2 One level never repeats a chunk while an alternative remains.
        RemoveEvery(m_CachedAvailableChunks, result);
        // 2.3 The generator's memory of recently built chunks.
        if (chunksToAvoid)
            RemoveEvery(m_CachedAvailableChunks, *chunksToAvoid);
        // 2.4 Both exclusions are dropped for this category only.
        if (m_CachedAvailableChunks.empty())
            m_CachedAvailableChunks.insert(m_CachedAvailableChunks.end(), category->m_Chunks.begin(),
                                           category->m_Chunks.end());
        // 2.5
        const int index = engine::Random::Range(0, static_cast<int>(m_CachedAvailableChunks.size()));
        // The reference is copied into the result before the next category clears the scratch
        // list; it also becomes an exclusion for the categories that follow.
        result.push_back(m_CachedAvailableChunks[static_cast<std::size_t>(index)]);
    }
    // 3.
    return result;
}
