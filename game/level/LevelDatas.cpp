/*
 * Turns a player level into a list of chunk templates: level to band, band to one of its chunk
 * sequences, sequence to one chunk per category. The chunks to avoid are passed through untouched
 * to the last step.
 */
#include "game/level/LevelDatas.h"

#include "game/level/ChunkSequence.h"
#include "game/level/LevelDesignChunk.h"

void LevelDatas::DescribeFields(engine::TypeBuilder<LevelDatas>& t)
{
    t.Field("m_Sequences", &LevelDatas::m_Sequences);
    t.Validate([](const LevelDatas& d, engine::Validation& v) {
        if (d.m_Sequences.empty())
            v.Fault("/m_Sequences", "level data without bands", "at least one band (ProgressionSequence)");
    });
}
VARNOCK_REGISTER_ASSET(LevelDatas, "LevelDatas");

// Where bands overlap, the earlier one wins, so their order matters. The result points into
// m_Sequences and is valid only while that list is unchanged.
const ProgressionSequence* LevelDatas::FindSequence(int32_t currentLevel) const
{
    // 1.
    for (const ProgressionSequence& sequence : m_Sequences)
        if (sequence.Holds(currentLevel))
            return &sequence;
    // 2.
    return m_Sequences.empty() ? nullptr : &m_Sequences.back();
}

std::vector<engine::Ref<LevelDesignChunk>> LevelDatas::GetChunksFromSequence(
    int32_t currentLevel, const std::vector<engine::Ref<LevelDesignChunk>>* chunksToAvoid) const
{
    const ProgressionSequence* band = FindSequence(currentLevel);
    // 3.
    const ChunkSequence* chunkSequence = band ? band->GetRandomChunkSequence() : nullptr;
    // Covers both a missing band and a band that yields no sequence.
    if (!chunkSequence)
        return {};
    // 4.
    return chunkSequence->GetRandomChunks(chunksToAvoid);
}
