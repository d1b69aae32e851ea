/*
 * Gives out chunk templates from one pool, either a single random one or a shuffled copy of the
 * whole list. Validation reports an empty pool and each missing entry by its index, so that a draw
 * has a template to return.
 */
#include "game/level/ChunkCategory.h"

#include "engine/math/Random.h"
#include "game/foundation/ExtensionMethodsList.h"
#include "game/level/LevelDesignChunk.h"

void ChunkCategory::DescribeFields(engine::TypeBuilder<ChunkCategory>& t)
{
    t.Field("m_Chunks", &ChunkCategory::m_Chunks);
    t.Validate([](const ChunkCategory& c, engine::Validation& v) {
        if (c.m_Chunks.empty())
            v.Fault("/m_Chunks", "a category without chunks", "at least one LevelDesignChunk prefab");
        for (std::size_t i = 0; i < c.m_Chunks.size(); ++i)
            if (!c.m_Chunks[i])
                v.Fault("/m_Chunks/" + std::to_string(i), "a missing chunk", "a reference to a LevelDesignChunk prefab");
    });
}
VARNOCK_REGISTER_ASSET(ChunkCategory, "ChunkCategory");

LevelDesignChunk* ChunkCategory::GetRandomChunk() const
{
    // Keeps the draw below from indexing an empty list.
    if (m_Chunks.empty())
        return nullptr;
    // The size is passed as the excluded upper bound: three chunks give index 0, 1 or 2.
    return m_Chunks[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Chunks.size())))].Get();
}

std::vector<engine::Ref<LevelDesignChunk>> ChunkCategory::GetShuffledChunks() const
{
    // The shuffle works on a copy, since the asset's own order must stay as authored.
    std::vector<engine::Ref<LevelDesignChunk>> chunks = m_Chunks;
    ExtensionMethodsList::Shuffle(chunks);
    return chunks;
}
