#pragma once
// LevelDatas (data asset): the level bands, searched in order. Choosing a level finds the first
// band holding the player level (the last band when none does), picks one of its chunk sequences
// and draws one chunk per category. Loading refuses level data without bands.

#include "engine/assets/Assets.h"
#include "game/level/ProgressionSequence.h"

#include <cstdint>
#include <vector>

class LevelDesignChunk;

class LevelDatas : public engine::Asset
{
public:
    VARNOCK_FIELDS(LevelDatas);

    std::vector<ProgressionSequence> m_Sequences;

    // A new list of templates, one per category of the chosen chunk sequence, in arena order.
    // `chunksToAvoid` may be null (none). Empty only for hand-built data that breaks what loading
    // checks (no bands, or a band without chunk sequences).
    std::vector<engine::Ref<LevelDesignChunk>> GetChunksFromSequence(
        int32_t currentLevel, const std::vector<engine::Ref<LevelDesignChunk>>* chunksToAvoid) const;

    // The band for `currentLevel`: the first that holds it, else the last; null without bands.
    const ProgressionSequence* FindSequence(int32_t currentLevel) const;
};
