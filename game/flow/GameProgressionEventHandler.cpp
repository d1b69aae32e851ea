/*
 * Turns level starts, wins and losses into progression events for the analytics client, and
 * remembers when the last level started. The three reports build their texts with the same helper,
 * so a start and its end match when given the same level names.
 */
#include "game/flow/GameProgressionEventHandler.h"

#include "game/services/AnalyticsClient.h"

#include "engine/loop/Time.h"

#include <vector>

namespace StarterKit::Tracking
{
namespace
{
// The player level decides the shape: none gives {"game"} even when a level id is set, "3" alone
// gives {"3"}, and "3" with "7" gives {"3", "7"}.
std::vector<std::string> ProgressionTexts(const std::optional<std::string>& playerLevel,
                                          const std::optional<std::string>& levelId)
{
    if (!playerLevel)
        return {"game"};
    if (levelId)
        return {*playerLevel, *levelId};
    return {*playerLevel};
}
} // namespace

void GameProgressionEventHandler::LevelStart(const std::optional<std::string>& playerLevel,
                                             const std::optional<std::string>& levelId)
{
    AnalyticsClient::Get().AddProgressionEvent(ProgressionStatus::Start, ProgressionTexts(playerLevel, levelId));
    // Each start overwrites the time, and neither way of ending a level resets it, so
    // GetTimeSinceLevelStart goes on counting after the end.
    _levelStartTime = engine::Time::time();
}

void GameProgressionEventHandler::LevelComplete(int32_t score, const std::optional<std::string>& playerLevel,
                                                const std::optional<std::string>& levelId)
{
    AnalyticsClient::Get().AddProgressionEvent(ProgressionStatus::Complete, ProgressionTexts(playerLevel, levelId), score);
}

void GameProgressionEventHandler::LevelFailed(int32_t score, const std::optional<std::string>& playerLevel,
                                              const std::optional<std::string>& levelId)
{
    AnalyticsClient::Get().AddProgressionEvent(ProgressionStatus::Fail, ProgressionTexts(playerLevel, levelId), score);
}

float GameProgressionEventHandler::GetTimeSinceLevelStart() const
{
    return engine::Time::time() - _levelStartTime;
}
} // namespace StarterKit::Tracking
