#pragma once
// ProgressionSequence (record inside LevelDatas): a band of player levels, [m_MinLevel,
// m_MaxLevel) or from m_MinLevel upward when m_MaxLevel is -1, and the chunk sequences a level of
// that band is built from, one picked at random per level. Loading refuses a band without chunk
// sequences, with a missing one, or one that holds no level at all.

#include "engine/assets/Assets.h"

#include <cstdint>
#include <vector>

class ChunkSequence;

class ProgressionSequence
{
public:
    VARNOCK_FIELDS(ProgressionSequence);

    int32_t m_MinLevel = 0;
    int32_t m_MaxLevel = -1;
    std::vector<engine::Ref<ChunkSequence>> m_ChunksSequences;

    // Whether `level` is in the band: m_MinLevel <= level and (m_MaxLevel == -1 or level < m_MaxLevel).
    bool Holds(int32_t level) const;
    // One of m_ChunksSequences, uniformly at random (an integer draw in [0, count)); null when
    // there is none.
    ChunkSequence* GetRandomChunkSequence() const;
};
