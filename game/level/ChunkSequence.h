#pragma once
// ChunkSequence (data asset): the categories of one level, in arena order; a level draws one chunk
// from each. Loading refuses a sequence without categories (it would build a level without arenas,
// whose first path point and first arena do not exist) or with a missing one.
//
// The draw reuses one process-wide scratch list, so draws must not interleave (main thread only).

#include "engine/assets/Assets.h"

#include <vector>

class ChunkCategory;
class LevelDesignChunk;

class ChunkSequence : public engine::Asset
{
public:
    VARNOCK_FIELDS(ChunkSequence);

    std::vector<engine::Ref<ChunkCategory>> m_Categories;

    // One template per category, in category order, avoiding repeats: a chunk already drawn for
    // this level or listed in `chunksToAvoid` (may be null: none) is skipped while the category has
    // another one; a category left with nothing gives any of its chunks. Allocates only the result.
    std::vector<engine::Ref<LevelDesignChunk>> GetRandomChunks(
        const std::vector<engine::Ref<LevelDesignChunk>>* chunksToAvoid) const;

private:
    // The scratch list shared by every draw, created once.
    static std::vector<engine::Ref<LevelDesignChunk>> m_CachedAvailableChunks;
};
