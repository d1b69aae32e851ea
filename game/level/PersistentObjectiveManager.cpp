/*
 * Keeps the running kill total and the bonus flag in the preferences store, and works out from the
 * total when a bonus level is due. Neither value is cached in the object, so every use reads the
 * store afresh. RegisterKillsAndCheckMilestone drives the cycle: it clears the flag, finds the
 * milestone above the old total, saves the new total and sets the flag if that milestone was
 * reached. GetBonusLevelDesignChunks draws the arenas without looking at the flag itself.
 */
#include "game/level/PersistentObjectiveManager.h"

#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/level/LevelDesignChunk.h"

#include <limits>
#include <string>

namespace
{
constexpr int64_t INT32_TOP = std::numeric_limits<int32_t>::max();
}

bool PersistentObjectiveManager::BonusLevelFlag() const
{
    return engine::PlayerPrefs::GetInt(BONUS_LEVEL_KEY, 0) != 0;
}

void PersistentObjectiveManager::SetBonusLevelFlag(bool _Value)
{
    engine::PlayerPrefs::SetInt(BONUS_LEVEL_KEY, _Value ? 1 : 0);
}

int32_t PersistentObjectiveManager::GetTotalKillCount() const
{
    return engine::PlayerPrefs::GetInt(KILL_COUNT_KEY, 0);
}

int32_t PersistentObjectiveManager::GetNextMilestone(int32_t _KillCount) const
{
    // 1.
    if (_KillCount < 0)
        return 0;
    // 2. The listed gaps one by one; then the default gaps all at once, as many as it takes to
    // pass the count (the same sum the one-by-one search reaches, without a million steps for a
    // count of a billion). Sums are 64-bit: a count near the top of 32 bits must not wrap.
    int64_t sum = 0;
    for (int32_t gap : m_MileStones)
    {
        sum += gap;
        if (sum > _KillCount)
            return static_cast<int32_t>(sum < INT32_TOP ? sum : INT32_TOP);
    }
    // Bad content is refused at load; a gap of 0 or less here would never pass the count.
    const int64_t step = m_DefaultMilestoneIncrement > 0 ? m_DefaultMilestoneIncrement : 1;
    // Here sum is at or below the count, so the division never sees a negative number. The + 1
    // makes the result strictly greater even on an exact hit: with gaps 10 and 20 and a default of
    // 1000, sum is 30, so a count of 1030 gives 1000 / 1000 + 1 = 2 steps and answers 2030.
    sum += step * ((_KillCount - sum) / step + 1);
    // 3.
    return static_cast<int32_t>(sum < INT32_TOP ? sum : INT32_TOP);
}

void PersistentObjectiveManager::RegisterKillsAndCheckMilestone(int32_t _KillCount)
{
    // 1.
    if (BonusLevelFlag())
        SetBonusLevelFlag(false);
    // 2.
    const int32_t total = GetTotalKillCount();
    // The target must come from the total before these kills are added; taken afterwards it would
    // normally lie above the new total and the test at the end would fail. With gaps 10 and 20, a
    // total of 25 aims at 30, so 10 more kills make 35 and set the flag.
    const int32_t next = GetNextMilestone(total);
    // 3.
    int64_t sum = static_cast<int64_t>(total) + _KillCount;
    // The cap comes before the cast back to 32 bits: 2147483000 plus 1000 kills would not fit and
    // is stored as 2147483647.
    if (sum > INT32_TOP)
        sum = INT32_TOP;
    engine::PlayerPrefs::SetInt(KILL_COUNT_KEY, static_cast<int32_t>(sum));
    // 4.
    if (sum >= next)
        SetBonusLevelFlag(true);
}

std::vector<engine::Ref<LevelDesignChunk>> PersistentObjectiveManager::GetBonusLevelDesignChunks() const
{
    std::vector<engine::Ref<LevelDesignChunk>> chunks;
    // A negative count must not reach reserve, where the cast would turn it into a huge size, and
    // an empty list has no index to draw.
    if (m_BonusLevelChunks.empty() || m_BonusLevelChunkCount <= 0)
        return chunks;
    chunks.reserve(static_cast<std::size_t>(m_BonusLevelChunkCount));
    for (int32_t i = 0; i < m_BonusLevelChunkCount; ++i)
        chunks.push_back(m_BonusLevelChunks[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(m_BonusLevelChunks.size())))]);
    return chunks;
}

void PersistentObjectiveManager::DescribeFields(engine::TypeBuilder<PersistentObjectiveManager>& t)
{
    t.Field("m_BonusLevelDuration", &PersistentObjectiveManager::m_BonusLevelDuration);
    t.Field("m_BonusLevelChunkCount", &PersistentObjectiveManager::m_BonusLevelChunkCount);
    t.Field("m_BonusLevelChunks", &PersistentObjectiveManager::m_BonusLevelChunks);
    t.Field("m_MileStones", &PersistentObjectiveManager::m_MileStones);
    t.Field("m_DefaultMilestoneIncrement", &PersistentObjectiveManager::m_DefaultMilestoneIncrement);
    t.Validate([](const PersistentObjectiveManager& m, engine::Validation& v) {
        for (std::size_t i = 0; i < m.m_MileStones.size(); ++i)
            if (m.m_MileStones[i] <= 0)
                v.Fault("/m_MileStones/" + std::to_string(i),
                        "a milestone gap of " + std::to_string(m.m_MileStones[i]) +
                            ", which would never lead to the next milestone",
                        "a gap of 1 kill or more");
        if (m.m_DefaultMilestoneIncrement <= 0)
            v.Fault("/m_DefaultMilestoneIncrement",
                    "a default milestone gap of " + std::to_string(m.m_DefaultMilestoneIncrement) +
                        ", which would never lead to the next milestone",
                    "a gap of 1 kill or more");
        if (m.m_BonusLevelChunkCount < 0)
            v.Fault("/m_BonusLevelChunkCount", "a negative number of bonus arenas", "0 or more arenas");
        // A count of 0 passes with an empty list, since no arena is then drawn.
        if (m.m_BonusLevelChunkCount > 0 && m.m_BonusLevelChunks.empty())
            v.Fault("/m_BonusLevelChunks",
                    "no bonus chunks to draw the " + std::to_string(m.m_BonusLevelChunkCount) + " bonus arena" +
                        (m.m_BonusLevelChunkCount == 1 ? "" : "s") + " from",
                    "at least one LevelDesignChunk template ({\"prefab\": name})");
        for (std::size_t i = 0; i < m.m_BonusLevelChunks.size(); ++i)
            if (!m.m_BonusLevelChunks[i])
                v.Fault("/m_BonusLevelChunks/" + std::to_string(i), "an empty bonus chunk",
                        "a LevelDesignChunk template ({\"prefab\": name})");
        if (m.m_BonusLevelDuration <= 0)
            v.Fault("/m_BonusLevelDuration", "a bonus level of " + std::to_string(m.m_BonusLevelDuration) + " s",
                    "1 second or more");
    });
}
VARNOCK_REGISTER_COMPONENT(PersistentObjectiveManager, "PersistentObjectiveManager");
