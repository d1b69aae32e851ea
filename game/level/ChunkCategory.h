#pragma once
// ChunkCategory (data asset): a pool of interchangeable chunk templates. A chunk sequence draws one
// chunk from each of its categories. Loading refuses a category without chunks, or with a missing
// one: a draw from it would have nothing to give.

#include "engine/assets/Assets.h"

#include <vector>

class LevelDesignChunk;

class ChunkCategory : public engine::Asset
{
public:
    VARNOCK_FIELDS(ChunkCategory);

    std::vector<engine::Ref<LevelDesignChunk>> m_Chunks;

    // One template of m_Chunks, uniformly at random; null when there is none.
    LevelDesignChunk* GetRandomChunk() const;
    // A new list of all of m_Chunks in shuffled order (the list shuffle of ExtensionMethodsList).
    std::vector<engine::Ref<LevelDesignChunk>> GetShuffledChunks() const;
};
