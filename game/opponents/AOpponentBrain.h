#pragma once
// AOpponentBrain: what decides the enemy side's waves for the chunk being fought. The controller
// hands it the chunk's spawners at activation (Init) and calls Tick every frame while active.
//
// Init draws nothing and sends nothing; it remembers the chunk's spawners, weighs each by its
// priority for the spread of every wave (the set is fixed for the chunk: a spawner destroyed later
// keeps its share, which is then never sent), picks the chunk's average multiplier and notes the
// start time.

#include "engine/core/Core.h"
#include "game/foundation/WeightedRandomizer.h"

#include <cstdint>
#include <vector>

class LevelChunk;
class Opponent;
class OpponentController;
class OpponentData;

class AOpponentBrain
{
public:
    virtual ~AOpponentBrain() = default;

    // `_Chunk` may be null (a chunk without a record): the data's default average multiplier holds.
    virtual void Init(OpponentController* _Controller, OpponentData* _Data, const std::vector<Opponent*>& _Opponents,
                      const LevelChunk* _Chunk);
    virtual void Tick() = 0;
    // Ends every wave still being sent. The controller calls it when the chunk is won or
    // abandoned and before the brain starts another chunk, so no wave outlives its chunk.
    virtual void StopSending() {}

    bool IsInit() const { return static_cast<bool>(m_Controller); }
    float StartTime() const { return m_StartTime; }
    float CurrentAverageMultiplier() const { return m_CurrentAverageMultiplier; }

protected:
    engine::Ref<OpponentController> m_Controller;
    engine::Ref<OpponentData> m_Data;
    // The chunk's spawners, in the chunk's order.
    std::vector<engine::Ref<Opponent>> m_Opponents;
    // Draws an index into m_Opponents, weighted by each spawner's priority.
    WeightedRandomizer<int32_t> m_WeightedOpponents;
    float m_StartTime = 0.0f;
    float m_CurrentAverageMultiplier = 0.0f;
};
