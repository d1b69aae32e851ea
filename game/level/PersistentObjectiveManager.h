#pragma once
// PersistentObjectiveManager: the lifetime count of opponents killed in won levels, the kill
// milestones it climbs through, and the bonus level a milestone earns (its chunks and duration).
// One per scene (SingletonMB).
//
// Milestones are cumulative: with gaps g0 … gk−1 (m_MileStones) and the default increment D they
// are g0, g0 + g1, …, g0 + … + gk−1, then that sum + D, + 2D, and so on. A won level registers its
// kills; when the new total reaches the next milestone the bonus flag is set, once however many
// milestones the registration jumps, and the next level built from the main menu is a bonus level.
// The next registration (normally the won bonus level) clears it; a lost level registers nothing,
// so a lost bonus level is played again.
//
// Stored: "KillCount" (the total) and "BonusLevel" (1 when the next level is a bonus level), read
// and written straight through the preferences store. Totals saturate at 2147483647.

#include "engine/assets/Assets.h"
#include "game/foundation/SingletonMB.h"

#include <cstdint>
#include <vector>

class LevelDesignChunk;

class PersistentObjectiveManager : public SingletonMB<PersistentObjectiveManager>
{
public:
    VARNOCK_FIELDS(PersistentObjectiveManager);

    static constexpr const char* KILL_COUNT_KEY = "KillCount";
    static constexpr const char* BONUS_LEVEL_KEY = "BonusLevel";

    // ---- tunable ----
    // Length of a bonus level, seconds.
    int32_t m_BonusLevelDuration = 30;
    // Arenas in a bonus level.
    int32_t m_BonusLevelChunkCount = 1;
    // The chunk templates a bonus level is drawn from.
    std::vector<engine::Ref<LevelDesignChunk>> m_BonusLevelChunks;
    // Gaps between successive milestones, first gap first; each above 0.
    std::vector<int32_t> m_MileStones;
    // The gap of every milestone after the listed ones; above 0.
    int32_t m_DefaultMilestoneIncrement = 1000;

    bool ReceivesFrameCalls() const override { return false; }

    int32_t BonusLevelDuration() const { return m_BonusLevelDuration; }
    // Whether the next level is a bonus level (the stored "BonusLevel" is not 0).
    bool BonusLevelFlag() const;
    void SetBonusLevelFlag(bool _Value);

    // The stored "KillCount" (0 when absent).
    int32_t GetTotalKillCount() const;
    int32_t GetNextMilestone() const { return GetNextMilestone(GetTotalKillCount()); }
    // The smallest milestone strictly above `_KillCount`; 0 for a negative count. Past
    // 2147483647 it answers 2147483647.
    int32_t GetNextMilestone(int32_t _KillCount) const;
    // Adds the kills of a won level; sets the bonus flag when they reach the next milestone, after
    // clearing a flag that was set (a won bonus level uses it up).
    void RegisterKillsAndCheckMilestone(int32_t _KillCount);

    // m_BonusLevelChunkCount templates, each drawn uniformly from m_BonusLevelChunks (a template
    // can repeat). Empty when there is nothing to draw from.
    std::vector<engine::Ref<LevelDesignChunk>> GetBonusLevelDesignChunks() const;
};
