/*
 * Translates level starts, wins, losses, currency gains and upgrade purchases into calls on
 * Quenby. The game's own events are built as colon-separated names and leave through
 * TrackCustomEvent, which limits them to one provider. Upgrade purchases arrive through
 * subscriptions that the constructor makes and the destructor undoes.
 */
#include "game/flow/VarnockEventHandler.h"

#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"

#include "game/economy/IncrementalData.h"

#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/services/Quenby.h"

#include <cstdlib>

using IncrementalFramework::IncrementalData;

VarnockEventHandler::VarnockEventHandler(const std::vector<IncrementalData*>& incrementals)
{
    for (IncrementalData* incremental : incrementals)
    {
        if (!incremental)
            continue;
        incremental->onIncremented.Add(this, &VarnockEventHandler::OnIncremented);
        // Remembered so the destructor can undo exactly the subscriptions made here.
        m_Incrementals.emplace_back(incremental);
    }
}

VarnockEventHandler::~VarnockEventHandler()
{
    for (const engine::Ref<IncrementalData>& incremental : m_Incrementals)
        if (IncrementalData* data = incremental.Get())
            data->onIncremented.Remove(this, &VarnockEventHandler::OnIncremented);
}

std::string VarnockEventHandler::FormatPadded(int32_t value, int digits)
{
    // In 64 bits, so that the smallest int32 has a magnitude too.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string text = std::to_string(magnitude);
    // For (5, 4) the text "5" gets 4 - 1 = 3 zeros and becomes "0005". The test also keeps the
    // unsigned subtraction from wrapping when the number is already longer than the width.
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

// The level id is ignored here and in the two level-end methods; only the player level is passed
// on.
void VarnockEventHandler::LevelStart(const std::optional<std::string>& playerLevel, const std::optional<std::string>&)
{
    Quenby::OnGameStarted(playerLevel, nullptr);
}

void VarnockEventHandler::LevelComplete(int32_t score, const std::optional<std::string>& playerLevel,
                                        const std::optional<std::string>&)
{
    Quenby::OnGameFinished(true, static_cast<float>(score), playerLevel, nullptr);
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    // The finish report goes out for every win, and a bonus level adds this second event. Without
    // a player level its name ends right after the colon.
    if (mode && mode->IsBonusLevel())
        TrackCustomEvent("BonusLevel:" + playerLevel.value_or(""));
}

void VarnockEventHandler::LevelFailed(int32_t score, const std::optional<std::string>& playerLevel,
                                      const std::optional<std::string>&)
{
    Quenby::OnGameFinished(false, static_cast<float>(score), playerLevel, nullptr);
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    // Each link may be null: with no mode, no current chunk or no content in it, the loss is still
    // reported above and only the place is left out.
    LevelChunk* chunk = mode ? mode->CurrentChunk() : nullptr;
    if (LevelDesignChunk* content = chunk ? chunk->LDChunk.Get() : nullptr)
        TrackCustomEvent("PlayerKilled:" + content->gameObject()->GetName());
}

void VarnockEventHandler::OnGainCurrencyInLevel(int32_t gain, bool isBonusLevel)
{
    TrackCustomEvent((isBonusLevel ? "BonusCurrency:" : "CurrencyPerLevel:") + std::to_string(gain));
}

void VarnockEventHandler::OnIncremented(IncrementalData* sender)
{
    if (!sender)
        return;
    // The step is padded to 4 digits and the level to 3, so step 12 at player level 7 sends "0012"
    // and then "007".
    TrackCustomEvent("IncrementationV2:Steps:" + sender->m_Key + ":" + FormatPadded(sender->GetCurrentStep(), 4));
    TrackCustomEvent("IncrementationV2:GameLevels:" + sender->m_Key + ":" +
                     FormatPadded(StarterKit::Progression::PlayerLevelId(), 3));
}

void VarnockEventHandler::TrackCustomEvent(const std::string& eventName)
{
    // Built once, on first use, and reused: the analytics client alone.
    static const std::vector<Quenby::AnalyticsProvider> providers{Quenby::AnalyticsProvider::Analytics};
    Quenby::TrackCustomEvent(eventName, nullptr, std::nullopt, providers);
}
