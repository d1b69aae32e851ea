#pragma once
// VarnockGameMode: the level run controller. It runs one level from the main menu that shows a
// freshly built level until the level is won or lost, and pays the reward.
//
// A level is a row of arenas indexed from 0, each a fight (every spawner must fall) or a runner
// section (the shooter runs forward to the section's end line). The run, by phase:
//   MAIN_MENU  Reinitialize, report a pending gain, build the level (a bonus level when the
//              milestone flag is set), put the shooter at the first arena, clear both crowds.
//   GAME       arena 0's opponents start; sub-phase ROUND_PLAY. When every spawner of an arena
//              falls (OnPointComplete): ROUND_TRANSITION, the arena sinks, the crowds clear and the
//              shooter is carried on; on arrival ROUND_PLAY again and the next arena's opponents
//              start at the player's first touch. The arrival after the last arena, or the end of
//              a bonus level's countdown, wins; an enemy crossing the player's line loses.
//   SUCCESS    the base reward was paid at the end; the success screen pays the drawn multiplier
//              (GiveRandomlyMultipliedReward) and a watched video multiplies it again.
//   FAILURE    the base reward is paid and reported at once.
//
// Kills count only while an arena is fought. Rewards (32-bit): base = floor(reward value × kills);
// a won level pays base, then base × (m − 1) for the drawn multiplier m (stored as "CurrencyGain"
// = base × m, reported at the next main menu), then m × base × (r − 1) for a watched video.
//
// Where the rules' steps left a level able to pay twice or to run on after it ended, the run is
// stricter; each place says why: a level pays and registers its kills once, an ended level ignores
// arrivals and touches, and a transition leaves no ally of the old arena behind.

#include "game/flow/GameModeOf.h"
#include "game/flow/VarnockGameModeLoader.h"

#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/routine/Routine.h"

#include "game/economy/Multiplier.h"

#include <cstdint>
#include <vector>

namespace IncrementalFramework
{
class IncrementalData;
}
class BonusLevelChest;
class LevelChunk;
class LevelGenerator;
class RandomMultiplier;
class StaticSpawner;
class VarnockEventHandler;

class VarnockGameMode : public StarterKit::GameModeOf<VarnockGameModeLoader>
{
    VARNOCK_FIELDS(VarnockGameMode);

public:
    static constexpr const char* CURRENCY_GAIN_KEY = "CurrencyGain";
    static constexpr const char* BONUS_CURRENCY_GAIN_KEY = "BonusCurrencyGain";
    static constexpr const char* HAPTIC_KEY = "Haptic";

    // ---- process-wide ----
    // After every counted opponent death: the mode and the new KillCount.
    static inline engine::Event<VarnockGameMode*, int32_t> onOpponentKilled;
    // Once per second of a bonus level: the whole seconds left (30, 29, … 1; 0 is never sent).
    static inline engine::Event<int32_t> onBonusLevelTimerUpdated;

    // The haptics preference, stored under "Haptic"; absent, it is off on Android and on
    // elsewhere. Writing also sets the haptics package's global permission.
    static bool IsHapticEnabled();
    static void SetHapticEnabled(bool enabled);

    // ---- authored ----
    engine::Ref<RandomMultiplier> m_RandomEndRewardMultiplier;
    int32_t m_RVMultiplier = 2;
    engine::Ref<IncrementalFramework::IncrementalData> m_ChargeSpeedIncremental;
    engine::Ref<IncrementalFramework::IncrementalData> m_MaxUnitsIncremental;
    engine::Ref<IncrementalFramework::IncrementalData> m_RewardIncremental;

    VarnockGameMode() = default;
    VarnockGameMode(const VarnockGameMode& other);

    // ---- run state, read by the interface and other subsystems ----
    int32_t CurrentChunkID = 0;
    int32_t ChunkCount = 0;
    bool IsInTransition = false;
    int32_t KillCount = 0;
    bool IsBonusLevel() const { return m_IsBonusLevel; }
    // The generator's record of the current arena, or null (no generator, or past the last).
    LevelChunk* CurrentChunk() const;
    int32_t RVMultiplier() const { return m_RVMultiplier; }
    bool IsCountingKill() const { return m_IsCountingKill; }
    bool IsRunnerChunk() const { return m_IsRunnerChunk; }

    // ---- rewards ----
    // floor(reward value × KillCount), in single precision.
    int32_t CalculateBaseReward() const;
    // The multiplier drawn when the level was won, and the list it was drawn from.
    void GetLastRewardMultiplier(Multiplier& selectedMultiplier, RandomMultiplier*& randomMultiplier) const;
    // The factor drawn when the level was won (0 before any win; 1 when there was no list to draw
    // from, or nothing in it with a weight).
    int32_t LastRewardMultiplierAmount() const;
    // The success screen shows the drawn multiplier: pays base × (m − 1), stores "CurrencyGain".
    void GiveRandomlyMultipliedReward();
    // After a watched video: pays m × base × (r − 1), stores "CurrencyGain" = m × base × r.
    void GiveRVRewardMultiplier();

    // ---- overrides ----
    void Load(StarterKit::GameModeLoader* gameModeLoader) override;
    void Unload() override;
    void EndGame(bool isSuccess) override;
    void GoHome() override;
    void OnEnterMainMenu() override;
    void OnEnterInGame() override;
    void OnEnterSuccess() override;
    void OnEnterFailure() override;
    void OnGameSubPhaseChanged(StarterKit::GameSubPhase subPhase) override;
    // The stored player level with at least three digits: 7 → "007".
    std::optional<std::string> GetProgressionEventLevel() override;
    int32_t GetProgressionEventScore() override { return KillCount; }
    void OnSetProgressionEventHandler() override;

    // Resets the opponents, the transporter and the shooter, and the run state to arena 0.
    virtual void Reinitialize();

    // ---- callbacks of the other subsystems ----
    // Every spawner of the current arena fell, or a runner section reached its end line.
    void OnPointComplete();
    // The transporter reached the next arena.
    void OnArrivedToNextPoint();
    // The first touch in an arena after the first starts its opponents.
    void OnInputDownInNewChunk(engine::Vector3 position);
    void OnRunnerEndLineCrossed();
    // An enemy reached the shooter.
    void OnPlayerLineCrossed();
    void OnOpponentUnitDie();

    // The tracker as the game's own, or null.
    VarnockEventHandler* EventHandler() const;
    bool IsBonusCountdownRunning() const;
    bool IsWaitingForFirstTouch() const { return m_IsWaitingForFirstTouch; }

private:
    void SetPlayerOnTransitionMode(bool isTransitionMode);
    void CheckRunnerChunk();
    void CheckCurrencyGainEvent();
    static void CheckHapticPreferences();
    engine::Routine BonusLevelCountdown();
    // Stops what can carry a level on after it ended: the countdown, the runner motion and a move
    // in flight.
    void StopLevelRoutines();
    void StopWaitingForFirstTouch();
    // The opponent controller's fight of one arena: its spawners start and OnPointComplete is
    // called when the last of them breaks; or they all stop.
    void ActivateOpponents(int32_t chunkIndex);
    void DisableOpponentsInChunk(int32_t chunkIndex);

    Multiplier m_LastEndRewardMultiplier;
    engine::Ref<LevelGenerator> m_LvlGenerator;
    bool m_IsBonusLevel = false;
    bool m_IsCountingKill = false;
    bool m_IsRunnerChunk = false;
    engine::RoutineHandle m_BonusCountdown;
    // The first-touch handler is subscribed (at most once).
    bool m_IsWaitingForFirstTouch = false;
    // A move requested from the transporter has not arrived yet.
    bool m_IsMoving = false;
    // Scratch lists, kept so that a runner's start and a bonus level's end do not allocate once
    // they have grown (raw pointers, emptied again within the call).
    std::vector<StaticSpawner*> m_StaticSpawners;
    std::vector<BonusLevelChest*> m_Chests;
};
