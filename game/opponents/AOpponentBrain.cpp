#include "game/opponents/AOpponentBrain.h"

#include "engine/loop/Time.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/opponents/Opponent.h"
#include "game/opponents/OpponentController.h"
#include "game/opponents/OpponentData.h"

void AOpponentBrain::Init(OpponentController* _Controller, OpponentData* _Data, const std::vector<Opponent*>& _Opponents,
                          const LevelChunk* _Chunk)
{
    // 1. Controller, data, spawners and chunk.
    m_Controller = _Controller;
    m_Data = _Data;
    m_Opponents.assign(_Opponents.begin(), _Opponents.end());

    // 2. A new randomizer over the spawners, in array order, weighted by priority (refilled in
    //    place: a fight starting in play makes no new list).
    m_WeightedOpponents.Clear();
    for (std::size_t i = 0; i < _Opponents.size(); ++i)
        m_WeightedOpponents.AddElement(static_cast<int32_t>(i), _Data->m_SpawnsWeights.GetWeight(_Opponents[i]->SpawnPriority()));

    // 3. The chunk's own average multiplier when it sets one, else the data's.
    const LevelDesignChunk* content = _Chunk ? _Chunk->LDChunk.Get() : nullptr;
    m_CurrentAverageMultiplier = content && content->m_OverrideDefaultAverageMultiplier
                                     ? content->m_OverrideAverageMultiplier
                                     : _Data->m_AverageMultiplier;

    // 4. The chunk's clock starts now.
    m_StartTime = engine::Time::time();
}
