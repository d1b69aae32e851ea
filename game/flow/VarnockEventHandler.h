#pragma once
// VarnockEventHandler: the game's progression tracker. It reports level starts and ends to the
// publisher SDK (Quenby) instead of the analytics client directly, and adds the game's custom
// events, each sent to the analytics client alone:
//   "BonusLevel:<level>"                         a bonus level was won
//   "PlayerKilled:<arena content>"               where the player was beaten
//   "CurrencyPerLevel:<gain>" / "BonusCurrency:<gain>"   currency earned in a level
//   "IncrementationV2:Steps:<key>:<step, 4 digits>" then
//   "IncrementationV2:GameLevels:<key>:<player level, 3 digits>"   an upgrade was bought
// Numbers are plain decimal unless a width is given; a width pads with leading zeros and a
// negative value keeps its minus sign in front (FormatPadded).

#include "game/flow/GameProgressionEventHandler.h"

#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace IncrementalFramework
{
class IncrementalData;
}

class VarnockEventHandler : public StarterKit::Tracking::GameProgressionEventHandler
{
public:
    // Subscribes to each upgrade's onIncremented (empty entries are skipped). The subscriptions
    // last as long as the handler: it removes them when destroyed, so an upgrade bought after the
    // game mode was unloaded calls nothing.
    explicit VarnockEventHandler(const std::vector<IncrementalFramework::IncrementalData*>& incrementals);
    ~VarnockEventHandler() override;
    VarnockEventHandler(const VarnockEventHandler&) = delete;
    VarnockEventHandler& operator=(const VarnockEventHandler&) = delete;

    void LevelStart(const std::optional<std::string>& playerLevel, const std::optional<std::string>& levelId) override;
    void LevelComplete(int32_t score, const std::optional<std::string>& playerLevel,
                       const std::optional<std::string>& levelId) override;
    void LevelFailed(int32_t score, const std::optional<std::string>& playerLevel,
                     const std::optional<std::string>& levelId) override;

    // "BonusCurrency:{gain}" when `isBonusLevel`, else "CurrencyPerLevel:{gain}".
    void OnGainCurrencyInLevel(int32_t gain, bool isBonusLevel);
    // An upgrade was bought: the Steps event, then the GameLevels event.
    void OnIncremented(IncrementalFramework::IncrementalData* sender);

    // `value` in decimal with at least `digits` digits, padded with zeros after the sign:
    // (7, 3) → "007", (1234, 3) → "1234", (-7, 3) → "-007".
    static std::string FormatPadded(int32_t value, int digits);

private:
    std::vector<engine::Ref<IncrementalFramework::IncrementalData>> m_Incrementals;

    static void TrackCustomEvent(const std::string& eventName);
};
