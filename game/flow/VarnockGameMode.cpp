#include "game/flow/VarnockGameMode.h"

#include "game/flow/Progression.h"
#include "game/flow/VarnockEventHandler.h"

#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routines.h"
#include "game/camera/MainCamera.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/ObjectPhysic.h"
#include "game/crowd/Player.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"
#include "game/economy/RandomMultiplier.h"

#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"
#include "game/level/StepBase.h"
#include "game/opponents/OpponentController.h"
#include "game/crowd/PlayerLine.h"
#include "game/crowd/PlayerTransporter.h"
#include "game/crowd/RunnerEndLine.h"
#include "game/crowd/RunnerMotion.h"
#include "game/crowd/StaticSpawner.h"
#include "game/interactables/BonusLevelChest.h"
#include "game/interactables/EffectorsController.h"
#include "game/level/PersistentObjectiveManager.h"
#include "game/crowd/ChargedUnitsVisual.h"
#include "game/crowd/PlayerFever.h"
#include "game/services/Quenby.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using StarterKit::GamePhase;
using StarterKit::GameSubPhase;
using IncrementalFramework::IncrementalCurrency;

namespace
{
// The camera after a runner section: higher and steeper, blended over 0.8 s, following per frame.
const engine::Vector3 kAfterRunnerCameraOffset{0.0f, 31.5f, -20.7f};
constexpr float kAfterRunnerCameraPitch = 45.002f;
constexpr float kAfterRunnerCameraBlend = 0.8f;
// A transition's crowd clear is spread over this long.
constexpr float kTransitionClearTime = 0.05f;
// A won level's crowd fades over this long.
constexpr float kSuccessClearTime = 1.0f;
} // namespace

void VarnockGameMode::DescribeFields(engine::TypeBuilder<VarnockGameMode>& t)
{
    t.Base<StarterKit::GameMode>();
    t.Field("m_RandomEndRewardMultiplier", &VarnockGameMode::m_RandomEndRewardMultiplier);
    t.Field("m_RVMultiplier", &VarnockGameMode::m_RVMultiplier, {-100, 100});
    t.Field("m_ChargeSpeedIncremental", &VarnockGameMode::m_ChargeSpeedIncremental);
    t.Field("m_MaxUnitsIncremental", &VarnockGameMode::m_MaxUnitsIncremental);
    t.Field("m_RewardIncremental", &VarnockGameMode::m_RewardIncremental);
    t.Validate([](const VarnockGameMode& mode, engine::Validation& v) {
        if (!mode.m_RewardIncremental)
            v.Fault("/m_RewardIncremental", "no reward upgrade", "a reference to the reward-per-kill upgrade asset");
        if (mode.m_RVMultiplier < 1)
            v.Fault("/m_RVMultiplier", "a video multiplier of " + std::to_string(mode.m_RVMultiplier),
                    "a whole factor of 1 or more");
    });
}
VARNOCK_REGISTER_ASSET(VarnockGameMode, "VarnockGameMode");

// A copy has the authored values only: no run state, no subscriptions.
VarnockGameMode::VarnockGameMode(const VarnockGameMode& other)
    : GameModeOf(other), m_RandomEndRewardMultiplier(other.m_RandomEndRewardMultiplier),
      m_RVMultiplier(other.m_RVMultiplier), m_ChargeSpeedIncremental(other.m_ChargeSpeedIncremental),
      m_MaxUnitsIncremental(other.m_MaxUnitsIncremental), m_RewardIncremental(other.m_RewardIncremental)
{
}

// ---- haptics preference ----------------------------------------------------------------------

bool VarnockGameMode::IsHapticEnabled()
{
    const int fallback = engine::PlatformInfo::platform() == engine::RuntimePlatform::Android ? 0 : 1;
    return engine::PlayerPrefs::GetInt(HAPTIC_KEY, fallback) != 0;
}

void VarnockGameMode::SetHapticEnabled(bool enabled)
{
    engine::Haptics::SetHapticsAllowed(enabled);
    engine::PlayerPrefs::SetInt(HAPTIC_KEY, enabled ? 1 : 0);
}

void VarnockGameMode::CheckHapticPreferences()
{
    engine::Haptics::SetHapticsAllowed(IsHapticEnabled());
}

// ---- load / unload ---------------------------------------------------------------------------

void VarnockGameMode::Load(StarterKit::GameModeLoader* gameModeLoader)
{
    // 1. Typed loader, Current, receivers, frame rate, tracker. A refused load (another mode is
    //    current) leaves this mode unloaded, and then nothing below is wired either.
    GameModeOf::Load(gameModeLoader);
    VarnockGameModeLoader* loader = TypedLoader();
    if (!loader || Loader() != gameModeLoader)
        return;
    // 2.
    if (PlayerTransporter* transporter = loader->m_Transporter.Get())
        transporter->Initialize();
    // 3.
    m_LvlGenerator = loader->m_LevelGenerator;
    // 4.
    PlayerLine::onCrossed.Add(this, &VarnockGameMode::OnPlayerLineCrossed);
    RunnerEndLine::onCrossed.Add(this, &VarnockGameMode::OnRunnerEndLineCrossed);
    // 5.
    if (OpponentController* opponents = loader->m_OpponentController.Get())
        if (CrowdController* crowd = opponents->CrowdController())
            crowd->onUnitDie.Add(this, &VarnockGameMode::OnOpponentUnitDie);
    // 6.
    Quenby::ShowBanner(nullptr);
    // 7.
    CheckHapticPreferences();
}

void VarnockGameMode::Unload()
{
    VarnockGameModeLoader* loader = TypedLoader();
    StopWaitingForFirstTouch();
    // The carrier's move and the countdown call back into this mode, which may be freed next.
    StopLevelRoutines();
    GameModeOf::Unload();
    PlayerLine::onCrossed.Remove(this, &VarnockGameMode::OnPlayerLineCrossed);
    RunnerEndLine::onCrossed.Remove(this, &VarnockGameMode::OnRunnerEndLineCrossed);
    if (loader)
        if (OpponentController* opponents = loader->m_OpponentController.Get())
            if (CrowdController* crowd = opponents->CrowdController())
                crowd->onUnitDie.Remove(this, &VarnockGameMode::OnOpponentUnitDie);
}

void VarnockGameMode::OnSetProgressionEventHandler()
{
    m_ProgressionEventHandler = std::make_unique<VarnockEventHandler>(std::vector<IncrementalFramework::IncrementalData*>{
        m_ChargeSpeedIncremental.Get(), m_MaxUnitsIncremental.Get(), m_RewardIncremental.Get()});
}

VarnockEventHandler* VarnockGameMode::EventHandler() const
{
    return dynamic_cast<VarnockEventHandler*>(m_ProgressionEventHandler.get());
}

std::optional<std::string> VarnockGameMode::GetProgressionEventLevel()
{
    return VarnockEventHandler::FormatPadded(StarterKit::Progression::PlayerLevelId(), 3);
}

LevelChunk* VarnockGameMode::CurrentChunk() const
{
    LevelGenerator* generator = m_LvlGenerator.Get();
    if (!generator || CurrentChunkID < 0 || CurrentChunkID >= generator->ChunkCount())
        return nullptr;
    return generator->GetLevelChunk(CurrentChunkID);
}

// ---- level reset and transition mode --------------------------------------------------------

void VarnockGameMode::Reinitialize()
{
    VarnockGameModeLoader* loader = TypedLoader();
    // The level that is being left must not run on into the next one.
    StopLevelRoutines();
    if (loader)
    {
        if (OpponentController* opponents = loader->m_OpponentController.Get())
            opponents->Reinitialize();
        if (PlayerTransporter* transporter = loader->m_Transporter.Get())
            transporter->Reinitialize();
        if (Player* player = loader->m_Player.Get())
            player->Initialize();
    }
    CurrentChunkID = 0;
    KillCount = 0;
    IsInTransition = false;
}

void VarnockGameMode::SetPlayerOnTransitionMode(bool isTransitionMode)
{
    VarnockGameModeLoader* loader = TypedLoader();
    Player* player = loader ? loader->m_Player.Get() : nullptr;
    // 1.
    if (player)
    {
        player->SetFreezeShot(isTransitionMode);
        player->SetCenter(isTransitionMode);
        if (PlayerFever* fever = player->GetComponent<PlayerFever>())
            fever->SetIgnoreInput(isTransitionMode);
    }
    // 2.
    if (GameInput* input = GameInput::Instance())
    {
        if (isTransitionMode)
            input->Disable();
        else
            input->Enable();
    }
    // 3. Off in both directions; only a runner section switches them on.
    if (player)
        if (ObjectPhysic* physic = player->Physic())
            physic->SetCollidersEnabled(false);
}

// ---- main menu -------------------------------------------------------------------------------

void VarnockGameMode::OnEnterMainMenu()
{
    VarnockGameModeLoader* loader = TypedLoader();
    Player* player = loader ? loader->m_Player.Get() : nullptr;
    CrowdController* playerCrowd = player ? player->GetCrowdController() : nullptr;
    // A touch of the level just left must not start the next level's arena.
    StopWaitingForFirstTouch();
    // 1.
    Reinitialize();
    // 2.
    CheckCurrencyGainEvent();
    // 3.
    m_IsCountingKill = false;
    LevelGenerator* generator = m_LvlGenerator.Get();
    // 4.
    PersistentObjectiveManager* objectives = PersistentObjectiveManager::Instance();
    const bool bonus = objectives && objectives->BonusLevelFlag();
    if (generator)
    {
        if (bonus)
        {
            generator->GenerateLevel(objectives->GetBonusLevelDesignChunks());
            if (playerCrowd)
                playerCrowd->SetBonusLevelMode();
            m_IsBonusLevel = true;
        }
        else
        {
            generator->GenerateLevel();
            if (playerCrowd)
                playerCrowd->SetNormalGameMode();
            m_IsBonusLevel = false;
        }
        // 5. (The generator answers the arenas of the level just built, not the records it keeps,
        //    so a shorter level after a longer one ends after its own last arena.)
        ChunkCount = generator->ChunkCount();
    }
    // 6.
    SetPlayerOnTransitionMode(true);
    // 7.
    if (PlayerTransporter* transporter = loader ? loader->m_Transporter.Get() : nullptr; transporter && generator)
    {
        if (engine::Transform* first = generator->GetPointInPath(0))
            transporter->transform()->SetPositionAndRotation(first->position(), first->rotation());
        transporter->m_Path = &generator->GetPath();
    }
    // 8.
    OpponentController* opponents = loader ? loader->m_OpponentController.Get() : nullptr;
    if (opponents && generator)
        opponents->Initialize(generator);
    // 9.
    if (playerCrowd)
    {
        playerCrowd->DisableDeathTheatrics = true;
        playerCrowd->ClearUnits();
    }
    if (CrowdController* enemyCrowd = opponents ? opponents->CrowdController() : nullptr)
    {
        enemyCrowd->DisableDeathTheatrics = true;
        enemyCrowd->ClearUnits();
    }
    // 10.
    if (MainCamera* camera = MainCamera::Instance())
        camera->ResetCameraPosition();
    // 11.
    ChangeSubPhase(GameSubPhase::NONE);
}

// ---- playing ---------------------------------------------------------------------------------

void VarnockGameMode::OnEnterInGame()
{
    VarnockGameModeLoader* loader = TypedLoader();
    Player* player = loader ? loader->m_Player.Get() : nullptr;
    // 1. The first arena's opponents start at once.
    ActivateOpponents(0);
    // 2.
    SetPlayerOnTransitionMode(false);
    // 3.
    CheckRunnerChunk();
    // 4.
    ChangeSubPhase(GameSubPhase::ROUND_PLAY);
    // 5.
    m_IsCountingKill = true;
    IsInTransition = false;
    // 6.
    if (m_IsBonusLevel && loader)
    {
        if (IsBonusCountdownRunning())
            loader->StopRoutine(m_BonusCountdown);
        m_BonusCountdown = loader->StartRoutine(BonusLevelCountdown());
    }
    // 7.
    if (GameInput* input = GameInput::Instance())
        input->Enable();
    // 8.
    if (CrowdController* playerCrowd = player ? player->GetCrowdController() : nullptr)
        playerCrowd->DisableDeathTheatrics = false;
    if (OpponentController* opponents = loader ? loader->m_OpponentController.Get() : nullptr)
        if (CrowdController* enemyCrowd = opponents->CrowdController())
            enemyCrowd->DisableDeathTheatrics = false;
}

void VarnockGameMode::CheckRunnerChunk()
{
    // 1.
    m_IsRunnerChunk = false;
    LevelChunk* chunk = CurrentChunk();
    LevelDesignChunk* content = chunk ? chunk->LDChunk.Get() : nullptr;
    if (!content || !content->m_IsRunnerChunk)
        return;
    // 2.
    m_IsRunnerChunk = true;
    VarnockGameModeLoader* loader = TypedLoader();
    Player* player = loader ? loader->m_Player.Get() : nullptr;
    if (player)
    {
        player->SetFreezeShot(true);
        if (ObjectPhysic* physic = player->Physic())
            physic->SetCollidersEnabled(true);
    }
    // 3.
    if (PlayerTransporter* transporter = loader ? loader->m_Transporter.Get() : nullptr)
        if (RunnerMotion* runner = transporter->GetComponent<RunnerMotion>())
            runner->Move();
    // 4. The section starts with a ready-made crowd.
    if (CrowdController* playerCrowd = player ? player->GetCrowdController() : nullptr)
    {
        m_StaticSpawners.clear();
        content->GetComponentsInChildren<StaticSpawner>(m_StaticSpawners);
        for (StaticSpawner* spawner : m_StaticSpawners)
            spawner->Spawn(playerCrowd);
        m_StaticSpawners.clear();
    }
}

void VarnockGameMode::OnPointComplete()
{
    // 1. An arena completed after the level ended, or a second time while its transition already
    //    runs (a spawner's defeat reported twice), is ignored: it would skip an arena and start a
    //    second move during the first.
    if (!m_IsPlaying || IsInTransition)
        return;
    VarnockGameModeLoader* loader = TypedLoader();
    Player* player = loader ? loader->m_Player.Get() : nullptr;
    CrowdController* playerCrowd = player ? player->GetCrowdController() : nullptr;
    // A runner section the player never touched still holds the first-touch handler.
    StopWaitingForFirstTouch();
    // 2.
    m_IsCountingKill = false;
    // 3.
    ChangeSubPhase(GameSubPhase::ROUND_TRANSITION);
    IsInTransition = true;
    SetPlayerOnTransitionMode(true);
    // Bursts released in the last 0.6 s would spawn after the clear, in an arena that is open.
    if (player)
        player->DropDelayedFires();
    // 4. Open the arena and sink its content.
    LevelGenerator* generator = m_LvlGenerator.Get();
    if (LevelChunk* chunk = CurrentChunk())
        if (StepBase* stepBase = chunk->StepBase.Get())
            stepBase->EnableColliders(false);
    if (generator)
        generator->HideChunk(CurrentChunkID);
    // 5.
    const bool wasRunner = m_IsRunnerChunk;
    CurrentChunkID += 1;
    // 6.
    if (wasRunner)
    {
        if (playerCrowd)
        {
            playerCrowd->DisableDeathTheatrics = true;
            playerCrowd->ClearUnits();
        }
        if (MainCamera* camera = MainCamera::Instance())
            camera->SetNewParams(kAfterRunnerCameraOffset, kAfterRunnerCameraPitch, kAfterRunnerCameraBlend, false);
    }
    // 7. One clear per crowd. A second, delayed clear of the shooter's crowd would replace the
    //    first after its first batch (a crowd runs one timed clear at a time) and leave the rest
    //    standing for half a second; with the delayed fires dropped nothing spawns after it.
    if (playerCrowd)
        playerCrowd->ClearUnits(kTransitionClearTime, nullptr, 0.0f);
    if (OpponentController* opponents = loader ? loader->m_OpponentController.Get() : nullptr)
        if (CrowdController* enemyCrowd = opponents->CrowdController())
            enemyCrowd->ClearUnits(kTransitionClearTime, nullptr, 0.0f);
    // 8. The move starts once the arena has sunk.
    if (PlayerTransporter* transporter = loader ? loader->m_Transporter.Get() : nullptr)
    {
        m_IsMoving = true;
        transporter->MoveToNextPoint([this] { OnArrivedToNextPoint(); }, generator ? generator->HideDuration() : 0.0f);
        return;
    }
    // Without a transporter the shooter arrives at once.
    OnArrivedToNextPoint();
}

void VarnockGameMode::OnArrivedToNextPoint()
{
    m_IsMoving = false;
    // A level that ended during the move (a bonus countdown reaching 0) stays ended: no input, no
    // ROUND_PLAY, no kills counted in SUCCESS.
    if (!m_IsPlaying)
        return;
    VarnockGameModeLoader* loader = TypedLoader();
    Player* player = loader ? loader->m_Player.Get() : nullptr;
    // 1.
    if (CurrentChunkID >= ChunkCount)
    {
        EndGame(true);
        return;
    }
    // 2.
    if (CrowdController* playerCrowd = player ? player->GetCrowdController() : nullptr)
        playerCrowd->DisableDeathTheatrics = false;
    // 3.
    Quenby::ShowInterstitial(nullptr, false, std::nullopt);
    // 4. Subscribed at most once.
    if (!m_IsWaitingForFirstTouch)
    {
        GameInput::OnInputDown.Add(this, &VarnockGameMode::OnInputDownInNewChunk);
        m_IsWaitingForFirstTouch = true;
    }
    // 5.
    SetPlayerOnTransitionMode(false);
    // 6.
    if (m_IsRunnerChunk && player)
        if (ChargedUnitsVisual* visual = player->GetComponentInChildren<ChargedUnitsVisual>(true))
            visual->PlaceUnitsInStorage();
    // 7.
    CheckRunnerChunk();
    // 8.
    IsInTransition = false;
    ChangeSubPhase(GameSubPhase::ROUND_PLAY);
    m_IsCountingKill = true;
}

void VarnockGameMode::OnInputDownInNewChunk(engine::Vector3 /*position*/)
{
    StopWaitingForFirstTouch();
    ActivateOpponents(CurrentChunkID);
}

void VarnockGameMode::ActivateOpponents(int32_t chunkIndex)
{
    VarnockGameModeLoader* loader = TypedLoader();
    if (OpponentController* opponents = loader ? loader->m_OpponentController.Get() : nullptr)
        opponents->ActivateOpponents(chunkIndex, [this] { OnPointComplete(); });
}

void VarnockGameMode::DisableOpponentsInChunk(int32_t chunkIndex)
{
    VarnockGameModeLoader* loader = TypedLoader();
    if (OpponentController* opponents = loader ? loader->m_OpponentController.Get() : nullptr)
        opponents->DisableOpponentsInChunk(chunkIndex);
}

void VarnockGameMode::StopWaitingForFirstTouch()
{
    if (!m_IsWaitingForFirstTouch)
        return;
    GameInput::OnInputDown.Remove(this, &VarnockGameMode::OnInputDownInNewChunk);
    m_IsWaitingForFirstTouch = false;
}

void VarnockGameMode::OnRunnerEndLineCrossed()
{
    if (!m_IsPlaying || IsInTransition)
        return;
    VarnockGameModeLoader* loader = TypedLoader();
    if (PlayerTransporter* transporter = loader ? loader->m_Transporter.Get() : nullptr)
        if (RunnerMotion* runner = transporter->GetComponent<RunnerMotion>())
            runner->Stop();
    if (Player* player = loader ? loader->m_Player.Get() : nullptr)
        if (ChargedUnitsVisual* visual = player->GetComponentInChildren<ChargedUnitsVisual>(true))
            visual->FillUnits();
    OnPointComplete();
}

void VarnockGameMode::OnPlayerLineCrossed()
{
    if (m_IsPlaying && !IsInTransition)
        EndGame(false);
}

void VarnockGameMode::OnOpponentUnitDie()
{
    if (!m_IsCountingKill)
        return;
    KillCount += 1;
    onOpponentKilled.Invoke(this, KillCount);
}

void VarnockGameMode::OnGameSubPhaseChanged(GameSubPhase subPhase)
{
    GameModeOf::OnGameSubPhaseChanged(subPhase);
    VarnockGameModeLoader* loader = TypedLoader();
    EffectorsController* effectors = loader ? loader->m_EffectorsController.Get() : nullptr;
    if (!effectors)
        return;
    if (subPhase == GameSubPhase::ROUND_PLAY)
    {
        LevelChunk* chunk = CurrentChunk();
        if (LevelDesignChunk* content = chunk ? chunk->LDChunk.Get() : nullptr)
            effectors->Init(content->m_Effectors);
    }
    else
    {
        effectors->Stop();
    }
}

// ---- the bonus countdown ---------------------------------------------------------------------

engine::Routine VarnockGameMode::BonusLevelCountdown()
{
    // 1.
    int32_t secondsLeft = 30;
    if (PersistentObjectiveManager* objectives = PersistentObjectiveManager::Instance())
        secondsLeft = objectives->m_BonusLevelDuration;
    // 2.
    while (secondsLeft > 0)
    {
        onBonusLevelTimerUpdated.Invoke(secondsLeft);
        co_await engine::WaitForSeconds(1.0f);
        secondsLeft -= 1;
    }
    // 3. The countdown is over: EndGame must not try to stop it.
    m_BonusCountdown = {};
    EndGame(true);
}

bool VarnockGameMode::IsBonusCountdownRunning() const
{
    const VarnockGameModeLoader* loader = TypedLoader();
    const engine::Scene* scene = loader ? loader->GetScene() : nullptr;
    return m_BonusCountdown.IsValid() && scene &&
           const_cast<engine::Scene*>(scene)->Routines().IsRunning(m_BonusCountdown);
}

void VarnockGameMode::StopLevelRoutines()
{
    VarnockGameModeLoader* loader = TypedLoader();
    if (loader && IsBonusCountdownRunning())
        loader->StopRoutine(m_BonusCountdown);
    m_BonusCountdown = {};
    if (PlayerTransporter* transporter = loader ? loader->m_Transporter.Get() : nullptr)
    {
        if (RunnerMotion* runner = transporter->GetComponent<RunnerMotion>())
            runner->Stop();
        // The move is the transporter's only routine; stopping it means its arrival never comes.
        if (m_IsMoving)
            transporter->StopAllRoutines();
    }
    m_IsMoving = false;
}

// ---- the end ---------------------------------------------------------------------------------

void VarnockGameMode::EndGame(bool isSuccess)
{
    // 1.
    m_IsCountingKill = false;
    // A level ends once. The second end of the same level (a bonus level's countdown reaching 0
    // after its last arena was reached, or the reverse, or a loss after the countdown) would pay
    // the base reward and register the kills again.
    if (!m_IsPlaying)
        return;
    StopLevelRoutines();
    StopWaitingForFirstTouch();
    // 2.
    if (isSuccess)
    {
        // 2.1 Only the kills count toward the milestones.
        if (PersistentObjectiveManager* objectives = PersistentObjectiveManager::Instance())
            objectives->RegisterKillsAndCheckMilestone(KillCount);
        // 2.2 A bonus level's chests add their coins to the score.
        if (m_IsBonusLevel)
            if (LevelGenerator* generator = m_LvlGenerator.Get())
            {
                m_Chests.clear();
                generator->GetComponentsInChildren<BonusLevelChest>(m_Chests);
                for (BonusLevelChest* chest : m_Chests)
                    KillCount += chest->Coin;
                m_Chests.clear();
            }
        // 2.3
        IncrementalCurrency::AddCurrency(CalculateBaseReward());
        // 2.4 Without a list the win is unmultiplied (×1): keeping the factor of an earlier win, or
        //     the empty ×0 before any, would make the success screen's base × (m − 1) pay that
        //     factor again or take the base back.
        const RandomMultiplier* multipliers = m_RandomEndRewardMultiplier.Get();
        m_LastEndRewardMultiplier =
            multipliers ? multipliers->SelectRandomMultiplier() : RandomMultiplier::NEUTRAL_MULTIPLIER;
    }
    // 3.
    GameModeOf::EndGame(isSuccess);
}

void VarnockGameMode::OnEnterSuccess()
{
    StarterKit::Progression::IncrementPlayerLevel();
    VarnockGameModeLoader* loader = TypedLoader();
    if (Player* player = loader ? loader->m_Player.Get() : nullptr)
        if (CrowdController* playerCrowd = player->GetCrowdController())
            playerCrowd->ClearUnits(kSuccessClearTime, nullptr, 0.0f);
    ChangeSubPhase(GameSubPhase::NONE);
}

void VarnockGameMode::OnEnterFailure()
{
    // A lost level still pays its base reward, reported at once.
    const int32_t base = CalculateBaseReward();
    IncrementalCurrency::AddCurrency(base);
    if (VarnockEventHandler* handler = EventHandler())
        handler->OnGainCurrencyInLevel(base, false);
    DisableOpponentsInChunk(CurrentChunkID);
    ChangeSubPhase(GameSubPhase::NONE);
}

void VarnockGameMode::GoHome()
{
    Quenby::ShowInterstitial(nullptr, false, std::nullopt);
    if (VarnockGameModeLoader* loader = TypedLoader(); loader && IsBonusCountdownRunning())
        loader->StopRoutine(m_BonusCountdown);
    m_BonusCountdown = {};
    GameModeOf::GoHome();
}

// ---- rewards ---------------------------------------------------------------------------------

int32_t VarnockGameMode::CalculateBaseReward() const
{
    const IncrementalFramework::IncrementalData* reward = m_RewardIncremental.Get();
    const float perKill = reward ? reward->GetCurrentValue() : 0.0f;
    return static_cast<int32_t>(std::floor(perKill * static_cast<float>(KillCount)));
}

void VarnockGameMode::GetLastRewardMultiplier(Multiplier& selectedMultiplier, RandomMultiplier*& randomMultiplier) const
{
    selectedMultiplier = m_LastEndRewardMultiplier;
    randomMultiplier = m_RandomEndRewardMultiplier.Get();
}

int32_t VarnockGameMode::LastRewardMultiplierAmount() const
{
    return m_LastEndRewardMultiplier.m_MultiplierAmount;
}

void VarnockGameMode::GiveRandomlyMultipliedReward()
{
    const int32_t base = CalculateBaseReward();
    const int32_t m = m_LastEndRewardMultiplier.m_MultiplierAmount;
    IncrementalCurrency::AddCurrency(base * (m - 1));
    engine::PlayerPrefs::SetInt(CURRENCY_GAIN_KEY, base * m);
}

void VarnockGameMode::GiveRVRewardMultiplier()
{
    const int32_t base = CalculateBaseReward();
    const int32_t m = m_LastEndRewardMultiplier.m_MultiplierAmount;
    IncrementalCurrency::AddCurrency(m * base * (m_RVMultiplier - 1));
    engine::PlayerPrefs::SetInt(CURRENCY_GAIN_KEY, m * base * m_RVMultiplier);
}

void VarnockGameMode::CheckCurrencyGainEvent()
{
    VarnockEventHandler* handler = EventHandler();
    if (!handler)
        return;
    // 1.
    if (engine::PlayerPrefs::HasKey(CURRENCY_GAIN_KEY))
    {
        handler->OnGainCurrencyInLevel(engine::PlayerPrefs::GetInt(CURRENCY_GAIN_KEY), false);
        engine::PlayerPrefs::DeleteKey(CURRENCY_GAIN_KEY);
    }
    // 2.
    if (engine::PlayerPrefs::HasKey(BONUS_CURRENCY_GAIN_KEY))
    {
        handler->OnGainCurrencyInLevel(engine::PlayerPrefs::GetInt(BONUS_CURRENCY_GAIN_KEY), true);
        engine::PlayerPrefs::DeleteKey(BONUS_CURRENCY_GAIN_KEY);
    }
}
