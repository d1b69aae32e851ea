// The game's sounds as content sets them: which clip each game event plays, the reel and a chest
// as a player hears them, a burst of deaths in one step, the music of each phase, and the sound
// and music switches stored and applied.

#include "game/flow/GameSceneFixture.h"

#include "engine/audio/Audio.h"
#include "game/audio/GameSounds.h"
#include "game/audio/SoundSettings.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/MultiplierSlotMachineUI.h"
#include "game/economy/RandomMultiplier.h"
#include "game/interactables/AttackableObstacle.h"
#include "game/interactables/BonusLevelChest.h"
#include "game/interactables/Gate.h"
#include "game/opponents/Opponent.h"

#include "game/crowd/CrowdPrefabFactory.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

using namespace engine;

namespace
{
// The null backend, remembering which buffer every voice started with, in order.
class RecordingAudioBackend : public NullAudioBackend
{
public:
    // The list only grows and holds bare buffer numbers. A test remembers a position in it and
    // later reads on from there with StartedSince, which also catches sounds that have ended by
    // then.
    void Start(int voice, uint32_t buffer, float gain, float pitch, bool loop) override
    {
        started.push_back(buffer);
        NullAudioBackend::Start(voice, buffer, gain, pitch, loop);
    }
    std::vector<uint32_t> started;
};
} // namespace

// Builds the real game scene on the recording backend and reads the sounds back in two ways:
// Playing and Music show what the audio system holds at this moment, while StartedSince walks the
// backend's history in order.
class GameSoundsTest : public GameSceneFixture
{
protected:
    void SetUp() override
    {
        // Installed before the game is built, so the menu music already starts on the recorder.
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The audio system takes ownership in the next line. This plain pointer stays usable until
        // TearDown installs nullptr.
        null = backend.get();
        AudioSystem::Main().Install(std::move(backend));
        // A fixed seed, so the audio system's random choices repeat from run to run.
        AudioSystem::Main().SetSeed(11);
        // The fixture's set-up, with the stored preferences a case asks for before the game starts.
        gametest::SceneTest::SetUp();
        // This has to come after the base set-up, which creates the empty store, and before Build,
        // which starts the game that reads it. With an empty map the game starts on its defaults.
        for (const auto& [key, value] : storedBeforeStart)
            PlayerPrefs::SetInt(key, value);
        Input::Reset();
        Screen::SetSize(540, 960);
        std::string error;
        game = varnock::GameScene::Build(scene(), *m_Loop, options, error);
        ASSERT_NE(game, nullptr) << error;
        sounds = scene().FindObjectOfType<GameSounds>(true);
        ASSERT_NE(sounds, nullptr) << "the game scene holds its sounds";
        Frames(2); // MAIN_MENU
    }
    void TearDown() override
    {
        // The game goes first, while the backend its sounds use is still there; only then is the
        // backend removed.
        GameSceneFixture::TearDown();
        AudioSystem::Main().Install(nullptr);
    }

    // The clips of the busy effect voices, by name, with how many voices each holds.
    std::map<std::string, int> Playing() const
    {
        std::map<std::string, int> names;
        // A voice counts as busy while it still waits for its start, so the delayed pops of a
        // burst are included. Music has voices of its own and does not show up here.
        for (const AudioSystem::VoiceState& v : AudioSystem::Main().EffectVoices())
            if (v.busy)
                ++names[v.clip->GetName()];
        return names;
    }
    std::string Music() const
    {
        // No current music gives an empty name, which is how the phase test recognises that a fade
        // has finished.
        const AudioClip* music = AudioSystem::Main().CurrentMusic();
        return music ? music->GetName() : "";
    }
    // Lets every voice end.
    void Quiet() { Seconds(3.0f); }
    // The starts since the last call, as the names of the cues they belong to ("" for others).
    std::vector<std::string> StartedSince(std::size_t& from, const std::map<std::string, const SoundCue*>& cues) const
    {
        std::vector<std::string> names;
        // Moves the caller's position to the end of the history, so the next call reports only
        // newer starts.
        for (; from < null->started.size(); ++from)
        {
            std::string name;
            // The backend knows no names, so a start is matched by its clip's buffer. Cues without
            // a clip are skipped, and if two cues shared a clip the later name in the map's order
            // would be given.
            for (const auto& [cueName, cue] : cues)
                if (cue->m_Clip && cue->m_Clip->m_Buffer == null->started[from])
                    name = cueName;
            names.push_back(name);
        }
        return names;
    }

    RecordingAudioBackend* null = nullptr;
    GameSounds* sounds = nullptr;
    std::map<std::string, int> storedBeforeStart;
};

// A class of its own because the game is built in SetUp, before a test body runs; a switch stored
// in the body would come too late to be read at the start.
class GameSoundsStoredTest : public GameSoundsTest
{
protected:
    void SetUp() override
    {
        storedBeforeStart = {{SoundSettings::MUSIC_KEY, 0}};
        // As a fresh process has it.
        AudioSystem::Main().SetVolume(SoundCategory::Music, 1.0f);
        GameSoundsTest::SetUp();
    }
};

TEST_F(GameSoundsTest, EachGameEventPlaysItsOwnClip)
{
    Player* player = game->Shooter();
    PlayerFever* fever = player->GetComponent<PlayerFever>();
    ASSERT_NE(fever, nullptr);
    struct Case
    {
        const char* clip;
        std::function<void()> raise;
    };
    // The events are raised directly, without playing the situation that leads to them, so this
    // covers the link from event to clip. The last two cases show that the power given to PlayShot
    // picks between two clips: 0.3 gives the plain one and 0.95 the charged one.
    const Case cases[] = {
        {"EnemyPop", [&] { game->Enemies()->onUnitDie.Invoke(); }},
        {"AllyPop", [&] { game->Allies()->onUnitDie.Invoke(); }},
        {"GatePass", [] { Gate::onUnitMultiply.Invoke(nullptr, 3); }},
        {"ObstacleHit", [] { AttackableObstacle::onAnyTakenDamage.Invoke(4); }},
        {"SpawnerDestroyed", [] { Opponent::onAnyBreak.Invoke(); }},
        {"FeverReady", [&] { fever->OnEnableFever.Invoke(); }},
        {"FeverShot", [&] { fever->OnTriggerFeverBehaviour.Invoke(); }},
        {"Coin", [] { IncrementalFramework::IncrementalCurrency::AddCurrency(5); }},
        {"ReelTick", [] { MultiplierSlotMachineUI::onAnyReelTick.Invoke(); }},
        {"ReelStop", [] { MultiplierSlotMachineUI::onAnyReelStop.Invoke(); }},
        {"ChestHit", [] { BonusLevelChest::onAnyHit.Invoke(); }},
        {"Shot", [&] { sounds->PlayShot(0.3f, 0.0f); }},
        {"ChargedShot", [&] { sounds->PlayShot(0.95f, 0.0f); }},
    };
    for (const Case& c : cases)
    {
        // A voice left over from the previous case would be counted with this one.
        Quiet();
        ASSERT_TRUE(Playing().empty()) << c.clip;
        c.raise();
        Frame();
        // The whole map is compared, so a second voice of the same clip fails as much as a foreign
        // clip does.
        EXPECT_EQ(Playing(), (std::map<std::string, int>{{c.clip, 1}})) << c.clip;
    }
    // Spending plays no coin.
    Quiet();
    // The Coin case above added 5, so this takes back what was earned there.
    IncrementalFramework::IncrementalCurrency::AddCurrency(-5);
    Frame();
    EXPECT_TRUE(Playing().empty());
}

// A won level: the success screen's reel ticks while its multipliers pass and lands with one stop,
// after the last tick; nothing of the reel sounds once it has landed.
TEST_F(GameSoundsTest, TheReelTicksAsItTurnsAndStopsOnceWhenItLands)
{
    // The list lives on this test's stack and the mode only points to it. It must outlast the
    // reel's turn, and the pointer is cleared at the end because the game lives on until TearDown.
    RandomMultiplier list({Multiplier{2, 3}, Multiplier{3, 2}, Multiplier{5, 1}});
    PressPlay();
    Mode().m_RandomEndRewardMultiplier = &list;
    const std::map<std::string, const SoundCue*> reel = {{"tick", &sounds->m_ReelTick}, {"stop", &sounds->m_ReelStop}};
    // Taken just before the level ends, so the click of the play button and the earlier music are
    // left out.
    std::size_t from = null->started.size();
    Mode().EndGame(true);
    MultiplierSlotMachineUI* machine = scene().FindObjectOfType<MultiplierSlotMachineUI>(true);
    ASSERT_NE(machine, nullptr);
    std::vector<std::string> heard;
    bool turned = false;
    // Ten seconds at 60 frames a second. Whether the reel turned is remembered along the way,
    // because by the end it must have stopped.
    for (int frame = 0; frame < 60 * 10; ++frame)
    {
        Frame();
        turned = turned || machine->IsScrolling();
        for (const std::string& name : StartedSince(from, reel))
            if (!name.empty())
                heard.push_back(name);
    }
    ASSERT_TRUE(turned) << "the success screen turns its reel";
    ASSERT_FALSE(machine->IsScrolling());
    ASSERT_GE(heard.size(), 3u) << "a few ticks and the stop";
    EXPECT_EQ(heard.back(), "stop");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "stop"), 1);
    // Only the two reel cues are kept in the list, so all but the one stop must be ticks: of three
    // sounds heard, two are ticks and the last is the stop.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "tick"), static_cast<long>(heard.size()) - 1);
    Mode().m_RandomEndRewardMultiplier = nullptr;
}

// The shipped chest struck by a unit is heard with its own clip.
TEST_F(GameSoundsTest, AStruckChestPlaysItsClip)
{
    const GameObject* prefab = game->Content().FindPrefab("CoinChest");
    ASSERT_NE(prefab, nullptr);
    GameObject* chest = Instantiate(prefab, Vector3(0.0f, -50.0f, 0.0f), QuaternionIdentity);
    // The damage event of the chest's own body is raised here, not the chest's onAnyHit as in the
    // table above, so the step from a struck body to a chest hit is covered too.
    AttackableObstacle* body = chest->GetComponent<BonusLevelChest>()->m_AttackableComponent.Get();
    ASSERT_NE(body, nullptr);
    Quiet();
    std::size_t from = null->started.size();
    body->onTakenDamage.Invoke(3);
    Frame();
    std::vector<std::string> heard = StartedSince(from, {{"chest", &sounds->m_ChestHit}});
    // Starts of other clips come back as empty names. They are dropped, since the blow may be
    // heard in other ways as well; what remains must be the chest's clip, once.
    heard.erase(std::remove(heard.begin(), heard.end(), std::string()), heard.end());
    EXPECT_EQ(heard, std::vector<std::string>{"chest"});
}

TEST_F(GameSoundsTest, BiggerGatesAndFullerShotsSoundDifferent)
{
    // Gives the pitch of the first busy voice with this clip, or 0 if there is none. The calls to
    // Quiet before the readings keep an earlier voice from being found instead.
    auto pitchOf = [&](const char* clip) {
        for (const AudioSystem::VoiceState& v : AudioSystem::Main().EffectVoices())
            if (v.busy && v.clip->GetName() == clip)
                return v.pitch;
        return 0.0f;
    };
    float gate2 = 0, gate5 = 0;
    Quiet();
    Gate::onUnitMultiply.Invoke(nullptr, 2);
    Frame();
    gate2 = pitchOf("GatePass");
    Quiet();
    Gate::onUnitMultiply.Invoke(nullptr, 5);
    Frame();
    gate5 = pitchOf("GatePass");
    // The factor asks for a clear step: with the small gate at a pitch of 1, the big one has to be
    // above 1.1.
    EXPECT_GT(gate5, gate2 * 1.1f) << "a ×5 gate rings higher than a ×2";

    Quiet();
    sounds->PlayShot(0.1f, 0.0f);
    Frame();
    const float light = pitchOf("Shot");
    Quiet();
    sounds->PlayShot(0.7f, 0.0f);
    Frame();
    const float heavy = pitchOf("Shot");
    EXPECT_LT(heavy, light * 0.92f) << "a fuller charge sounds lower";
}

TEST_F(GameSoundsTest, FiveHundredDeathsInOneStepPlayAFewPopsAndLeaveRoomForTheShot)
{
    Quiet();
    // The shot is asked for before the thousand deaths and in the same step, so it has to hold its
    // voice against all of them.
    sounds->PlayShot(0.5f, 0.0f);
    for (int i = 0; i < 500; ++i)
        game->Enemies()->onUnitDie.Invoke();
    for (int i = 0; i < 500; ++i)
        game->Allies()->onUnitDie.Invoke();
    Frame();
    const std::map<std::string, int> playing = Playing();
    // The limit belongs to the cue, not to the step as a whole: enemies and allies both reach
    // their own maximum.
    EXPECT_EQ(playing.at("EnemyPop"), sounds->m_EnemyPop.m_MaxPerFrame);
    EXPECT_EQ(playing.at("AllyPop"), sounds->m_AllyPop.m_MaxPerFrame);
    EXPECT_EQ(playing.at("Shot"), 1);
    // The pops of the burst start one after another, not all at once.
    std::vector<float> waits;
    for (const AudioSystem::VoiceState& v : AudioSystem::Main().EffectVoices())
        if (v.busy && v.clip->GetName() == std::string("EnemyPop"))
            waits.push_back(v.wait);
    std::sort(waits.begin(), waits.end());
    // Sorted waits must lie more than 10 ms apart: 0, 0.02 and 0.04 would pass, 0 and 0.005 would
    // not.
    for (std::size_t i = 1; i < waits.size(); ++i)
        EXPECT_GT(waits[i], waits[i - 1] + 0.01f);

    // A second burst the next step, while the first still sounds: the clip's voice limit holds.
    for (int i = 0; i < 500; ++i)
        game->Enemies()->onUnitDie.Invoke();
    Frame();
    // New pops may join the ones still sounding, but their sum stays within the clip's voices. It
    // may be lower, hence no exact count.
    EXPECT_LE(Playing().at("EnemyPop"), sounds->m_EnemyPop.m_MaxVoices);
    EXPECT_EQ(Playing().at("Shot"), 1) << "the shot outranks the pops";
}

TEST_F(GameSoundsTest, ThePhasesChooseTheMusicAndTheEndJingles)
{
    EXPECT_EQ(Music(), "MenuMusic");
    PressPlay();
    Frame();
    EXPECT_EQ(Music(), "PlayMusic");
    EXPECT_EQ(Playing().count("Button"), 1u) << "the play button clicks";

    struct Case
    {
        StarterKit::GamePhase phase;
        const char* jingle;
    };
    for (const Case& c : {Case{StarterKit::GamePhase::SUCCESS, "Win"}, Case{StarterKit::GamePhase::FAILURE, "Lose"}})
    {
        // The play music is put back at once, with no fade, because the first case has faded it
        // out and the second needs something to fade.
        AudioSystem::Main().PlayMusic(*sounds->m_PlayMusic.m_Clip, 0.0f);
        Quiet();
        // Only the phase event is raised; no level is played to its end.
        StarterKit::GameMode::onGamePhaseChanged.Invoke(c.phase);
        Frame();
        EXPECT_EQ(Playing().count(c.jingle), 1u) << c.jingle;
        // Waits slightly longer than the fade, so its last step is included.
        Seconds(sounds->m_EndMusicFade + 0.1f);
        EXPECT_EQ(Music(), "") << "the music fades out under the " << c.jingle << " jingle";
        // Music has two voices, and both have to be silent, not just the one that was current.
        EXPECT_FLOAT_EQ(AudioSystem::Main().MusicGain(0) + AudioSystem::Main().MusicGain(1), 0.0f);
    }
}

TEST_F(GameSoundsTest, TheSwitchesAreStoredUnderTheirOwnKeysAndApplied)
{
    // Nothing is stored yet, so these are the defaults.
    EXPECT_TRUE(SoundSettings::IsOn(SoundSwitch::SOUND));
    EXPECT_TRUE(SoundSettings::IsOn(SoundSwitch::MUSIC));
    struct Case
    {
        bool sound;
        bool music;
    };
    // All four combinations, so a switch that also moved the other one would show.
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}})
    {
        SoundSettings::Set(SoundSwitch::SOUND, c.sound);
        SoundSettings::Set(SoundSwitch::MUSIC, c.music);
        // Stored on disk under their own keys: a fresh store reads them back.
        Preferences reread((m_DataFolder / "preferences.json").string());
        // The fallback of -1 tells a key that was not written from a stored 0.
        EXPECT_EQ(reread.GetInt(SoundSettings::SOUND_KEY, -1), c.sound ? 1 : 0);
        EXPECT_EQ(reread.GetInt(SoundSettings::MUSIC_KEY, -1), c.music ? 1 : 0);
        // Applied to what plays now.
        Quiet();
        game->Enemies()->onUnitDie.Invoke();
        Frame();
        // If no pop voice is busy the gain stays at -1, which counts as silent. A switched-off
        // sound may therefore either play at gain 0 or not start at all.
        float popGain = -1.0f, musicGain = 0.0f;
        // The voice numbers of the audio system and the backend agree: effect voices come first,
        // and the two music voices follow from c_EffectVoices on.
        for (int v = 0; v < AudioSystem::c_EffectVoices; ++v)
            if (AudioSystem::Main().EffectVoices()[static_cast<std::size_t>(v)].busy)
                popGain = null->Voices()[static_cast<std::size_t>(v)].gain;
        // Takes the louder of the two music voices, as either of them can carry the loop.
        for (int m = 0; m < 2; ++m)
            if (null->Voices()[AudioSystem::c_EffectVoices + m].playing)
                musicGain = std::max(musicGain, null->Voices()[AudioSystem::c_EffectVoices + m].gain);
        EXPECT_EQ(popGain > 0.0f, c.sound) << popGain;
        EXPECT_EQ(musicGain > 0.0f, c.music) << musicGain;
    }
}

TEST_F(GameSoundsStoredTest, AStoredSwitchIsAppliedWhenTheGameStarts)
{
    // SetUp put the music volume at 1 before building the game, so the 0 comes from the stored
    // switch. Effects have no stored value and keep full volume.
    EXPECT_FLOAT_EQ(AudioSystem::Main().Volume(SoundCategory::Music), 0.0f);
    EXPECT_FLOAT_EQ(AudioSystem::Main().Volume(SoundCategory::Effects), 1.0f);
    EXPECT_EQ(Music(), "MenuMusic") << "the loop runs, silently, so switching music on resumes it";
}

TEST_F(GameSoundsTest, ASoundToggleFlipsItsSwitchAndShowsItsState)
{
    GameObject* on = nullptr;
    GameObject* off = nullptr;
    SoundToggle* toggle = nullptr;
    // The toggle's fields must be set before it wakes. The checks right after this run no frame,
    // so waking alone has to show the On object and hide the Off one.
    Author([&] {
        GameObject* object = GameObject::Create("Music Toggle", &scene());
        Button* button = object->AddComponent<Button>();
        (void)button;
        on = GameObject::Create("On", &scene());
        off = GameObject::Create("Off", &scene());
        toggle = object->AddComponent<SoundToggle>();
        toggle->m_Switch = SoundSwitch::MUSIC;
        toggle->m_OnObject = on;
        toggle->m_OffObject = off;
    });
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // The test adds no listener itself: the toggle has to have attached itself to the button on
    // its own object.
    toggle->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(SoundSettings::IsOn(SoundSwitch::MUSIC));
    // Both switches start on, so this shows that the click changed only the one the toggle was
    // given.
    EXPECT_TRUE(SoundSettings::IsOn(SoundSwitch::SOUND));
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FLOAT_EQ(AudioSystem::Main().Volume(SoundCategory::Music), 0.0f);
}

// Content that names a clip that is not there, or a note that is not one, is refused when it loads,
// with the file and the JSON pointer.
TEST(GameSoundsContent, AMissingClipOrABadNoteIsRefusedWithItsFileAndPointer)
{
    namespace fs = std::filesystem;
    struct Case
    {
        const char* file;
        const char* from;
        const char* to;
        const char* fault;
    };
    // The texts to replace must match the shipped files character for character, so changing a
    // value or the spacing there, such as the reel tick's volume, means changing them here too.
    // The music case names a clip that exists but does not loop, which is a different fault from a
    // missing one.
    const Case cases[] = {
        {"prefabs/GameSounds.json", "{\"asset\": \"Coin\"}", "{\"asset\": \"Coins\"}",
         "prefabs/GameSounds.json: /root/components/0/m_Coin/m_Clip: a missing asset \"Coins\""},
        {"prefabs/GameSounds.json", "\"m_PlayMusic\": {\"m_Clip\": {\"asset\": \"PlayMusic\"}",
         "\"m_PlayMusic\": {\"m_Clip\": {\"asset\": \"Shot\"}",
         "prefabs/GameSounds.json: /root/components/0/m_PlayMusic/m_Clip: music that does not loop"},
        {"assets/audio/ReelStop.json", "\"G5 C6\"", "\"G5 H6\"", "assets/audio/ReelStop.json: /layers/1/notes: \"H6\" is not a note"},
        {"prefabs/GameSounds.json", "{\"asset\": \"ChestHit\"}", "{\"asset\": \"ChestHits\"}",
         "prefabs/GameSounds.json: /root/components/0/m_ChestHit/m_Clip: a missing asset \"ChestHits\""},
        // An event left out of the content entirely.
        {"prefabs/GameSounds.json",
         "\"m_ReelTick\": {\"m_Clip\": {\"asset\": \"ReelTick\"}, \"m_Volume\": 0.4, \"m_Priority\": 4, \"m_PitchJitter\": 0.03, \"m_MaxPerFrame\": 1, \"m_MaxVoices\": 2},", "",
         "prefabs/GameSounds.json: /root/components/0/m_ReelTick/m_Clip: a sound without a clip"},
        {"prefabs/GameSounds.json", "\"m_MenuMusic\": {\"m_Clip\": {\"asset\": \"MenuMusic\"}, ", "\"m_MenuMusic\": {",
         "prefabs/GameSounds.json: /root/components/0/m_MenuMusic/m_Clip: music without a clip"},
    };
    for (const Case& c : cases)
    {
        // The process number keeps test runs side by side apart. Clearing the folder first removes
        // what an earlier case left if it stopped before its own clean-up.
        const fs::path copy = fs::temp_directory_path() / ("varnock-sound-content-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        // The path is relative, so the test has to be run from the folder that holds content.
        fs::copy("content", copy, fs::copy_options::recursive);
        std::ifstream in(copy / c.file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is opened again for writing.
        in.close();
        const std::size_t at = text.find(c.from);
        // Without this check a text that no longer matches would go unnoticed until the load found
        // no fault.
        ASSERT_NE(at, std::string::npos) << c.file << " holds " << c.from;
        // Only the first occurrence is changed, and an empty replacement cuts the entry out.
        text.replace(at, std::strlen(c.from), c.to);
        // The unnamed stream is closed at the end of this statement, so the loader below reads the
        // complete file.
        std::ofstream(copy / c.file) << text;

        engine::AssetDatabase content;
        const engine::ContentFaults faults = CrowdPrefabFactory::LoadContent(content, copy.string());
        std::string all;
        for (const engine::ContentFault& fault : faults)
            all += fault.ToString() + "\n";
        // Looks for the expected line among all faults, since one edit may cause others as well.
        EXPECT_NE(all.find(c.fault), std::string::npos) << all;
        fs::remove_all(copy);
    }
}

TEST_F(GameSoundsTest, AFingersReleaseFiresAShotHeardWhenItsUnitsLeave)
{
    PressPlay();
    // Gives the level time to start before the finger goes down.
    Seconds(0.5f);
    Quiet();
    // A one-second hold, as a player charges, then the release.
    const Vector2 finger{270.0f, 400.0f};
    Down(finger);
    Seconds(1.0f);
    Up(finger);
    const Player* player = game->Shooter();
    const AudioSystem::VoiceState* shot = nullptr;
    // Either shot clip will do, since the charge reached in the hold decides which one is played.
    // The voice is looked up while it is still waiting, and its remaining wait must match the
    // shooter's delay to within 0.02 s, a little more than one frame of 1/60 s.
    for (const AudioSystem::VoiceState& v : AudioSystem::Main().EffectVoices())
        if (v.busy && (v.clip->GetName() == std::string("Shot") || v.clip->GetName() == std::string("ChargedShot")))
            shot = &v;
    ASSERT_NE(shot, nullptr) << "the release queues the shot";
    // It sounds when the burst leaves the shooter, after the shooter's delay.
    EXPECT_NEAR(shot->wait, player->m_ShootDelay, 0.02f);
}
