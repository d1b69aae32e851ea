/*
 * Turns events raised elsewhere in the game into cue playback. Awake sets the category volumes and
 * prepares the clips, OnEnable subscribes to the process-wide events, and Start finds the player,
 * its fever component and the two crowds before Hook subscribes to theirs. From then on the
 * handlers mostly just play their cue; only shots and gates work out a pitch first. Unhook undoes
 * both groups of subscriptions, and m_Hooked with the three receiver ids records what there is to
 * undo. DescribeFields exposes the cues to content and rejects any that lack a clip.
 */
#include "game/audio/GameSounds.h"

#include "game/audio/SoundSettings.h"

#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/MultiplierSlotMachineUI.h"
#include "game/flow/GameMode.h"
#include "game/interactables/AttackableObstacle.h"
#include "game/interactables/BonusLevelChest.h"
#include "game/interactables/Gate.h"
#include "game/opponents/Opponent.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

// Copies the content-set fields only. The scene references, m_Hooked and the receiver ids keep
// their defaults: with copied ids, the copy's Unhook would remove the original's receivers. A new
// content field must be added here too, or copies fall back to its default.
GameSounds::GameSounds(const GameSounds& other) : Component(other)
{
    m_Shot = other.m_Shot;
    m_ChargedShot = other.m_ChargedShot;
    m_ChargedShotThreshold = other.m_ChargedShotThreshold;
    m_EnemyPop = other.m_EnemyPop;
    m_AllyPop = other.m_AllyPop;
    m_GatePass = other.m_GatePass;
    m_GatePitchPerStep = other.m_GatePitchPerStep;
    m_ObstacleHit = other.m_ObstacleHit;
    m_SpawnerDestroyed = other.m_SpawnerDestroyed;
    m_ChestHit = other.m_ChestHit;
    m_FeverReady = other.m_FeverReady;
    m_FeverShot = other.m_FeverShot;
    m_Coin = other.m_Coin;
    m_ReelTick = other.m_ReelTick;
    m_ReelStop = other.m_ReelStop;
    m_Win = other.m_Win;
    m_Lose = other.m_Lose;
    m_Button = other.m_Button;
    m_MenuMusic = other.m_MenuMusic;
    m_PlayMusic = other.m_PlayMusic;
    m_EndMusicFade = other.m_EndMusicFade;
}

// The process-wide events are not owned by this object and their receivers point back to it, so
// none may remain once it is gone.
GameSounds::~GameSounds()
{
    Unhook();
}

void GameSounds::Awake()
{
    AudioSystem& audio = AudioSystem::Main();
    SoundSettings::Apply();
    // SoundCue and MusicCue are unrelated types, hence two loops. Both lists are written by hand,
    // so a new cue has to be added here to be prepared ahead of its first play.
    for (const SoundCue* cue : {&m_Shot, &m_ChargedShot, &m_EnemyPop, &m_AllyPop, &m_GatePass, &m_ObstacleHit,
                                &m_SpawnerDestroyed, &m_ChestHit, &m_FeverReady, &m_FeverShot, &m_Coin, &m_ReelTick, &m_ReelStop, &m_Win,
                                &m_Lose, &m_Button})
        if (AudioClip* clip = cue->m_Clip.Get())
            audio.Prepare(*clip);
    for (const MusicCue* cue : {&m_MenuMusic, &m_PlayMusic})
        if (AudioClip* clip = cue->m_Clip.Get())
            audio.Prepare(*clip);
}

void GameSounds::OnEnable()
{
    // The process-wide events now; the scene's pieces once they all exist (Start).
    StarterKit::GameMode::onGamePhaseChanged.Add(this, &GameSounds::OnPhase);
    // A lambda cannot be named again for removal the way a member function can, so the id returned
    // by Add is kept for Unhook.
    m_GateReceiver = Gate::onUnitMultiply.Add([this](Unit*, int32_t multiplier) {
        // Multipliers are limited to 2..10, giving 0 to 8 steps. With the default 0.06 per step,
        // ×2 plays at pitch 1.0, ×5 at 1.18, and ×10 or anything above at 1.48.
        const float steps = static_cast<float>(std::clamp(multiplier, 2, 10) - 2);
        m_GatePass.Play(1.0f + m_GatePitchPerStep * steps);
    });
    m_CoinReceiver = IncrementalFramework::IncrementalCurrency::onCurrencyChanged.Add([this](int32_t, int32_t difference) {
        // Only gains sound; spending, or a change of zero, is silent.
        if (difference > 0)
            m_Coin.Play();
    });
    m_ButtonReceiver = Button::onAnyClick.Add([this](Button*) { m_Button.Play(); });
    AttackableObstacle::onAnyTakenDamage.Add(this, &GameSounds::OnObstacleHit);
    Opponent::onAnyBreak.Add(this, &GameSounds::OnSpawnerBroken);
    BonusLevelChest::onAnyHit.Add(this, &GameSounds::OnChestHit);
    MultiplierSlotMachineUI::onAnyReelTick.Add(this, &GameSounds::PlayReelTick);
    MultiplierSlotMachineUI::onAnyReelStop.Add(this, &GameSounds::PlayReelStop);
    // On the first enable the references are still empty and Start does the hooking. When enabled
    // again after OnDisable they are already set, so the scene's events are joined again here.
    if (m_Player || m_Allies || m_Enemies)
        Hook();
}

void GameSounds::Start()
{
    Scene* scene = gameObject()->GetScene();
    if (!scene)
        return;
    m_Player = scene->FindObjectOfType<Player>(true);
    // The fever component is looked up on the player's own object; without a player there is no
    // fever to listen to either.
    m_Fever = m_Player ? m_Player->GetComponent<PlayerFever>() : nullptr;
    m_Allies = CrowdController::Named(*scene, "Allies");
    m_Enemies = CrowdController::Named(*scene, "Enemies");
    Hook();
}

// Subscribes to the events of the objects Start found. Both OnEnable and Start may call this, and
// the m_Hooked guard keeps a second call from adding the same handlers twice, which would play
// each sound double.
void GameSounds::Hook()
{
    if (m_Hooked)
        return;
    // Set even if some references are empty: those are skipped below, and later calls do not retry
    // them until Unhook has cleared the flag.
    m_Hooked = true;
    if (Player* player = m_Player.Get())
        player->m_OnStartShooting.Add(this, &GameSounds::OnStartShooting);
    if (PlayerFever* fever = m_Fever.Get())
    {
        fever->OnEnableFever.Add(this, &GameSounds::OnFeverReady);
        fever->OnTriggerFeverBehaviour.Add(this, &GameSounds::OnFeverShot);
    }
    if (CrowdController* allies = m_Allies.Get())
        allies->onUnitDie.Add(this, &GameSounds::OnAllyDie);
    if (CrowdController* enemies = m_Enemies.Get())
        enemies->onUnitDie.Add(this, &GameSounds::OnEnemyDie);
}

// Reverses OnEnable and Hook. OnDisable, OnDestroy and the destructor all call it, so it has to
// cope with running several times in a row. Every Add in those two methods needs its matching
// Remove here.
void GameSounds::Unhook()
{
    StarterKit::GameMode::onGamePhaseChanged.Remove(this, &GameSounds::OnPhase);
    if (m_GateReceiver)
        Gate::onUnitMultiply.Remove(m_GateReceiver);
    if (m_CoinReceiver)
        IncrementalFramework::IncrementalCurrency::onCurrencyChanged.Remove(m_CoinReceiver);
    if (m_ButtonReceiver)
        Button::onAnyClick.Remove(m_ButtonReceiver);
    // Zero means no receiver, so a repeated call does not remove by an id that has already been
    // given up.
    m_GateReceiver = m_CoinReceiver = m_ButtonReceiver = 0;
    AttackableObstacle::onAnyTakenDamage.Remove(this, &GameSounds::OnObstacleHit);
    Opponent::onAnyBreak.Remove(this, &GameSounds::OnSpawnerBroken);
    BonusLevelChest::onAnyHit.Remove(this, &GameSounds::OnChestHit);
    MultiplierSlotMachineUI::onAnyReelTick.Remove(this, &GameSounds::PlayReelTick);
    MultiplierSlotMachineUI::onAnyReelStop.Remove(this, &GameSounds::PlayReelStop);
    // The remaining events were joined only if Hook ran, which is not so when the component is
    // disabled before Start.
    if (!m_Hooked)
        return;
    m_Hooked = false;
    if (Player* player = m_Player.Get())
        player->m_OnStartShooting.Remove(this, &GameSounds::OnStartShooting);
    if (PlayerFever* fever = m_Fever.Get())
    {
        fever->OnEnableFever.Remove(this, &GameSounds::OnFeverReady);
        fever->OnTriggerFeverBehaviour.Remove(this, &GameSounds::OnFeverShot);
    }
    if (CrowdController* allies = m_Allies.Get())
        allies->onUnitDie.Remove(this, &GameSounds::OnAllyDie);
    if (CrowdController* enemies = m_Enemies.Get())
        enemies->onUnitDie.Remove(this, &GameSounds::OnEnemyDie);
}

void GameSounds::OnDisable()
{
    Unhook();
}

void GameSounds::OnDestroy()
{
    // Unhooking comes first so that no event can start a new sound through this component after
    // StopAll.
    Unhook();
    // The clips belong to content, which goes with the scene.
    AudioSystem::Main().StopAll();
}

void GameSounds::Update()
{
    AudioSystem::Main().Update(Time::unscaledDeltaTime());
}

// A phase without a case here changes nothing, so whatever music is playing carries on.
void GameSounds::OnPhase(StarterKit::GamePhase phase)
{
    AudioSystem& audio = AudioSystem::Main();
    switch (phase)
    {
    case StarterKit::GamePhase::MAIN_MENU:
        m_MenuMusic.Play();
        break;
    case StarterKit::GamePhase::GAME:
        m_PlayMusic.Play();
        break;
    case StarterKit::GamePhase::SUCCESS:
        audio.StopMusic(m_EndMusicFade);
        m_Win.Play();
        break;
    case StarterKit::GamePhase::FAILURE:
        audio.StopMusic(m_EndMusicFade);
        m_Lose.Play();
        break;
    }
}

// Picks the cue and its pitch and volume from the charge; a value outside 0..1 is clamped first.
void GameSounds::PlayShot(float normalisedCharge, float delay)
{
    const float c = std::clamp(normalisedCharge, 0.0f, 1.0f);
    // The charged cue needs both enough charge and a clip, otherwise the plain shot plays. The
    // formulas below give pitch 1.1 and volume 0.7 at charge 0, pitch 0.9 and volume 0.94 at 0.8,
    // and pitch 0.85 and volume 1.0 at full charge.
    const SoundCue& cue = c >= m_ChargedShotThreshold && m_ChargedShot.m_Clip ? m_ChargedShot : m_Shot;
    // A fuller charge: a lower, louder shot.
    cue.Play(1.1f - 0.25f * c, 0.7f + 0.3f * c, delay);
}

// Reads the player's current charge, turns it into a fraction of the largest burst and hands it to
// PlayShot together with the player's shoot delay.
void GameSounds::OnStartShooting()
{
    const Player* player = m_Player.Get();
    if (!player)
        return;
    // Called before the shooter spends its charge: what is fired is still readable.
    const float charge = player->GetAdaptedCharge();
    // A charge too small to make even one shot stays silent.
    if (Player::ChargeToBurstCount(charge) < 1)
        return;
    // A charge of 3 with a maximum burst of 4 gives 0.75, which is below the default threshold of
    // 0.8 and so plays m_Shot. A maximum of 0 or less counts as no charge, avoiding a division by
    // zero, and a negative delay becomes 0.
    const int32_t maxBurst = player->CurrentMaxBurst();
    PlayShot(maxBurst > 0 ? charge / static_cast<float>(maxBurst) : 0.0f, std::max(0.0f, player->m_ShootDelay));
}

// Many units can die in one frame; the cue passes its m_MaxPerFrame and m_MaxVoices on with each
// play to limit the pile-up.
void GameSounds::OnEnemyDie() { m_EnemyPop.Play(); }
void GameSounds::OnAllyDie() { m_AllyPop.Play(); }
void GameSounds::OnFeverReady() { m_FeverReady.Play(); }
void GameSounds::OnFeverShot() { m_FeverShot.Play(); }
// The damage amount is ignored, so a heavy hit asks for the same pitch and volume as a light one.
void GameSounds::OnObstacleHit(int32_t) { m_ObstacleHit.Play(); }
void GameSounds::OnSpawnerBroken() { m_SpawnerDestroyed.Play(); }
void GameSounds::OnChestHit() { m_ChestHit.Play(); }

void GameSounds::DescribeFields(TypeBuilder<GameSounds>& t)
{
    t.Field("m_Shot", &GameSounds::m_Shot);
    t.Field("m_ChargedShot", &GameSounds::m_ChargedShot);
    t.Field("m_ChargedShotThreshold", &GameSounds::m_ChargedShotThreshold);
    t.Field("m_EnemyPop", &GameSounds::m_EnemyPop);
    t.Field("m_AllyPop", &GameSounds::m_AllyPop);
    t.Field("m_GatePass", &GameSounds::m_GatePass);
    t.Field("m_GatePitchPerStep", &GameSounds::m_GatePitchPerStep);
    t.Field("m_ObstacleHit", &GameSounds::m_ObstacleHit);
    t.Field("m_SpawnerDestroyed", &GameSounds::m_SpawnerDestroyed);
    t.Field("m_ChestHit", &GameSounds::m_ChestHit);
    t.Field("m_FeverReady", &GameSounds::m_FeverReady);
    t.Field("m_FeverShot", &GameSounds::m_FeverShot);
    t.Field("m_Coin", &GameSounds::m_Coin);
    t.Field("m_ReelTick", &GameSounds::m_ReelTick);
    t.Field("m_ReelStop", &GameSounds::m_ReelStop);
    t.Field("m_Win", &GameSounds::m_Win);
    t.Field("m_Lose", &GameSounds::m_Lose);
    t.Field("m_Button", &GameSounds::m_Button);
    t.Field("m_MenuMusic", &GameSounds::m_MenuMusic);
    t.Field("m_PlayMusic", &GameSounds::m_PlayMusic);
    t.Field("m_EndMusicFade", &GameSounds::m_EndMusicFade);
    // The name in each pair below becomes part of the fault's path, for example "/m_Coin/m_Clip",
    // so it must match the name the field was registered under.
    t.Validate([](const GameSounds& s, Validation& v) {
        // Every event is heard: a cue left out of the content is as wrong as one without its clip.
        const std::pair<const char*, const SoundCue*> cues[] = {
            {"m_Shot", &s.m_Shot}, {"m_ChargedShot", &s.m_ChargedShot}, {"m_EnemyPop", &s.m_EnemyPop},
            {"m_AllyPop", &s.m_AllyPop}, {"m_GatePass", &s.m_GatePass}, {"m_ObstacleHit", &s.m_ObstacleHit},
            {"m_SpawnerDestroyed", &s.m_SpawnerDestroyed}, {"m_ChestHit", &s.m_ChestHit}, {"m_FeverReady", &s.m_FeverReady},
            {"m_FeverShot", &s.m_FeverShot}, {"m_Coin", &s.m_Coin}, {"m_ReelTick", &s.m_ReelTick},
            {"m_ReelStop", &s.m_ReelStop}, {"m_Win", &s.m_Win}, {"m_Lose", &s.m_Lose}, {"m_Button", &s.m_Button}};
        for (const auto& [name, cue] : cues)
            if (!cue->m_Clip)
                v.Fault("/" + std::string(name) + "/m_Clip", "a sound without a clip", "an AudioClip asset, {\"asset\": name}");
        for (const auto& [name, cue] : {std::pair<const char*, const MusicCue*>{"m_MenuMusic", &s.m_MenuMusic},
                                        std::pair<const char*, const MusicCue*>{"m_PlayMusic", &s.m_PlayMusic}})
            if (!cue->m_Clip)
                v.Fault("/" + std::string(name) + "/m_Clip", "music without a clip", "an AudioClip asset, {\"asset\": name}");
        // Written as a negated range so that NaN, which fails both comparisons, is reported as
        // well.
        if (!(s.m_ChargedShotThreshold >= 0.0f && s.m_ChargedShotThreshold <= 1.0f))
            v.Fault("/m_ChargedShotThreshold", "a charge threshold of " + std::to_string(s.m_ChargedShotThreshold), "0 to 1");
        if (s.m_EndMusicFade < 0.0f)
            v.Fault("/m_EndMusicFade", "a negative fade", "0 or more seconds");
    });
}
VARNOCK_REGISTER_COMPONENT(GameSounds, "GameSounds");
