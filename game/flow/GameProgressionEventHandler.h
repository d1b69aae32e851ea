#pragma once
// GameProgressionEventHandler: the default progression tracker. A game mode tells it when a level
// starts, is won or is lost, and it sends progression events straight to the analytics client:
// under the single text "game" when there is no player level, under (player level, level id) when
// both are given, under (player level) otherwise.

#include <cstdint>
#include <optional>
#include <string>

namespace StarterKit::Tracking
{
class GameProgressionEventHandler
{
public:
    virtual ~GameProgressionEventHandler() = default;

    virtual void LevelStart(const std::optional<std::string>& playerLevel, const std::optional<std::string>& levelId);
    virtual void LevelComplete(int32_t score, const std::optional<std::string>& playerLevel,
                               const std::optional<std::string>& levelId);
    virtual void LevelFailed(int32_t score, const std::optional<std::string>& playerLevel,
                             const std::optional<std::string>& levelId);

protected:
    // Game seconds since the last LevelStart.
    float GetTimeSinceLevelStart() const;

private:
    float _levelStartTime = 0.0f;
};
} // namespace StarterKit::Tracking
