/*
 * Runs the real game frame by frame with a bot or a caller's function at the controls and records
 * how each level went. RunGameSim points the engine's global state (data folder, preferences,
 * time, input, random numbers, active scene) at a run of its own, builds the game, then watches
 * the phase changes to open, close and store level records. MeasureUpgradeReach supplies the
 * upgrade figures for those records, and the JSON functions at the end write and read them.
 * Because that state is global, two runs must not overlap in one process.
 */
#include "game/devtools/GameSim.h"

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"
#include "game/flow/GameMode.h"
#include "game/flow/GameScene.h"
#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace varnock::devtools
{
namespace
{
using StarterKit::GameMode;
using StarterKit::GamePhase;

// What a level looked like when it started, and where it stands.
struct LevelWatch
{
    bool running = false; // between the press on play and the return to the main menu
    bool ended = false;   // SUCCESS or FAILURE reached
    // Filled in stages: number and opening balance at the start, outcome and time at the end,
    // closing balance and upgrades back in the main menu.
    GameSimLevel level;
    // Game time, not wall time, so level times do not depend on how fast the machine runs the sim.
    float startedAt = 0.0f;
    int purchasesAtStart = 0;
};

// Widens to double before rounding, so 12.3456 becomes 12.35 and prints in JSON without the long
// tail of a float.
double Round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
} // namespace

// Counts the upgrade steps owned, then plays a shopping trip on copies of the step numbers; the
// game's upgrades and currency stay as they are. With 30 coins, one upgrade at 10 then 20 and
// another at 15 then 25, it takes the 10 and the 15, and the 5 left buy nothing: `inReach` is
// `owned` + 2.
UpgradeReach MeasureUpgradeReach(const GameScene& game, int currency)
{
    UpgradeReach reach;
    const VarnockGameMode* run = game.Mode();
    if (!run)
        return reach;
    struct Shelf
    {
        const IncrementalFramework::IncrementalData* data;
        int step;
    };
    // One entry per upgrade that is present; an empty reference is passed over.
    std::vector<Shelf> shelves;
    for (const auto* ref : {&run->m_ChargeSpeedIncremental, &run->m_MaxUnitsIncremental, &run->m_RewardIncremental})
        if (const IncrementalFramework::IncrementalData* data = ref->Get())
        {
            shelves.push_back({data, data->GetCurrentStep()});
            reach.owned += data->GetCurrentStep();
        }
    reach.inReach = reach.owned;
    // Buys the cheapest next step in each round, so when that one is too dear the others are as
    // well and the loop can stop.
    for (long coins = currency;;)
    {
        Shelf* cheapest = nullptr;
        long price = 0;
        for (Shelf& shelf : shelves)
        {
            // A negative `m_MaxStep` means no cap. A capped upgrade drops out here, and once they
            // have all dropped out `cheapest` stays null.
            if (shelf.data->m_MaxStep >= 0 && shelf.step >= shelf.data->m_MaxStep)
                continue;
            const long p = shelf.data->GetPriceAtStep(shelf.step);
            if (!cheapest || p < price)
            {
                cheapest = &shelf;
                price = p;
            }
        }
        if (!cheapest || price > coins)
            break;
        coins -= price;
        ++cheapest->step;
        ++reach.inReach;
    }
    return reach;
}

// Whatever ends the loop, the levels recorded so far are returned, with `error` set if the run
// broke down. Past the early returns, control flows to the single clean-up at the end, which a new
// exit must not skip.
GameSimResult RunGameSim(const GameSimOptions& options, const GameSimProgress& progress)
{
    GameSimResult result;
    // Checked before global state is touched, so there is nothing to put back.
    if (options.dataFolder.empty())
    {
        result.error = "no data folder: a sim keeps its preferences apart from the player's";
        return result;
    }
    engine::DataFolder::SetPath(options.dataFolder);
    const std::string preferencesPath = engine::Preferences::DefaultFilePath();
    // With no preferences given, a file already in the folder stays and the run carries on from
    // it; a caller who wants a new player has to empty the folder first.
    if (!options.preferences.empty())
    {
        std::ofstream out(preferencesPath, std::ios::binary | std::ios::trunc);
        out << options.preferences;
        if (!out)
        {
            result.error = "cannot write the starting preferences to " + preferencesPath;
            // The data folder is the one global changed so far, so it is the one to restore.
            engine::DataFolder::SetPath("");
            return result;
        }
    }
    // Reads the file back before the store opens it, which covers both a text written above and a
    // save found in the folder. With no file, `startPreferences` stays empty.
    if (std::ifstream in{preferencesPath, std::ios::binary})
    {
        std::ostringstream text;
        text << in.rdbuf();
        result.startPreferences = text.str();
    }
    // Lives on this stack while PlayerPrefs is given its address, so it must be detached before
    // the function returns.
    engine::Preferences store(engine::Preferences::DefaultFilePath());
    engine::PlayerPrefs::Use(&store);
    // Options count levels from 1 and Progression from 0, so `startLevel` 5 becomes 4; the record
    // below adds the 1 back.
    if (options.startLevel > 0)
        StarterKit::Progression::OverridePlayerLevel(options.startLevel - 1);

    // Clears what an earlier run in the same process left behind, before the scene is built, so
    // that runs with the same seed start alike.
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Random::InitState(options.seed);
    PlayerBot bot(options.bot, options.seed);

    {
        // The block ends before the preferences are detached below, so the scene, loop and game
        // are destroyed while the store is still in place.
        engine::Scene scene("Game");
        engine::Scene::SetActive(&scene);
        engine::FrameLoop loop(scene);
        GameSceneOptions sceneOptions;
        sceneOptions.contentFolder = options.contentFolder;
        std::string error;
        std::unique_ptr<GameScene> game = GameScene::Build(scene, loop, sceneOptions, error);
        if (!game)
        {
            result.error = "the game cannot start: " + error;
        }
        else
        {
            LevelWatch watch;
            // The game is expected to open in the main menu, so its first frame there is not taken
            // for a change of phase.
            GamePhase lastPhase = GamePhase::MAIN_MENU;
            float inMenu = 0.0f;
            // Purchases are counted from the currency going down, so a replay without the bot
            // counts the same ones.
            int purchases = 0;
            int lastCurrency = IncrementalFramework::IncrementalCurrency::GetCurrency();
            // Measured before the first frame, when the player has had no chance to buy or earn.
            result.startReach = MeasureUpgradeReach(*game, lastCurrency);
            const auto wallStart = std::chrono::steady_clock::now();
            // Counts stored records, so lost and bonus levels use up the limit too.
            while (static_cast<int>(result.levels.size()) < options.levels)
            {
                // The order matters: a new input frame is opened, the bot or `drive` adds its
                // presses, `afterInput` can look at them, and then the game's frame runs with
                // them. A `drive` that returns false ends the run without an error, before that
                // frame is played.
                engine::Input::BeginFrame();
                if (!options.drive)
                    bot.Act(*game, options.frameTime);
                else if (!options.drive(*game))
                    break;
                if (options.afterInput)
                    options.afterInput();
                game->Frame(options.frameTime);
                // Read after the frame, so it includes what the presses of this frame have bought.
                const int currency = IncrementalFramework::IncrementalCurrency::GetCurrency();
                purchases += currency < lastCurrency ? 1 : 0;
                lastCurrency = currency;
                ++result.timing.frames;
                if (options.afterFrame)
                    options.afterFrame(*game);

                const GameMode* mode = GameMode::Current();
                const VarnockGameMode* run = game->Mode();
                if (!mode || !run)
                {
                    result.error = "the game mode is gone";
                    break;
                }
                const GamePhase phase = mode->GetCurrentPhase();
                const float now = engine::Time::time();
                if (phase != lastPhase)
                {
                    // `running` stays true until the return home, so coming back to GAME from
                    // another phase in mid-level does not restart the clock or the record.
                    if (phase == GamePhase::GAME && !watch.running)
                    {
                        watch = {};
                        watch.running = true;
                        watch.startedAt = now;
                        watch.purchasesAtStart = purchases;
                        watch.level.number = StarterKit::Progression::PlayerLevelId() + 1;
                        watch.level.bonus = run->IsBonusLevel();
                        watch.level.arenas = run->ChunkCount;
                        watch.level.currencyBefore = IncrementalFramework::IncrementalCurrency::GetCurrency();
                    }
                    else if ((phase == GamePhase::SUCCESS || phase == GamePhase::FAILURE) && watch.running)
                    {
                        // Ends the level time here and exempts the level from the time limit
                        // below, while the record stays open until the main menu.
                        watch.ended = true;
                        watch.level.outcome = phase == GamePhase::SUCCESS ? "success" : "failure";
                        watch.level.gameSeconds = Round2(now - watch.startedAt);
                        watch.level.kills = run->KillCount;
                        // The chunk id counts from 0, so id 2 of 5 means 3 arenas reached; min
                        // covers an id that has moved past the last chunk.
                        watch.level.arenasReached = std::min(run->ChunkCount, run->CurrentChunkID + 1);
                    }
                    else if (phase == GamePhase::MAIN_MENU && watch.ended)
                    {
                        // Back home: every reward of the level has been paid.
                        watch.level.currencyAfter = IncrementalFramework::IncrementalCurrency::GetCurrency();
                        watch.level.upgradesBought = purchases - watch.purchasesAtStart;
                        // Uses the balance after the rewards, so the figure says what the player
                        // could own before the next level starts.
                        const UpgradeReach reach = MeasureUpgradeReach(*game, watch.level.currencyAfter);
                        watch.level.upgradesOwned = reach.owned;
                        watch.level.upgradesInReach = reach.inReach;
                        result.levels.push_back(watch.level);
                        if (progress)
                            progress(watch.level);
                        // A bonus level or a loss does not end the run. With `untilLevel` 30, a
                        // lost level 30 is followed by more play and a won one stops it. Worked
                        // out before the reset below, which wipes the record it reads.
                        const bool reached = options.untilLevel > 0 && !watch.level.bonus &&
                                             watch.level.outcome == "success" && watch.level.number >= options.untilLevel;
                        watch = {};
                        if (reached)
                            break;
                    }
                    lastPhase = phase;
                    // Starts the menu clock again at each change of phase, so the limit below
                    // applies to one unbroken stay.
                    inMenu = 0.0f;
                }
                if (phase == GamePhase::MAIN_MENU)
                {
                    // Adds up frame time, not wall time: at 1/60 s a frame, the limit is reached
                    // after about 1800 frames.
                    inMenu += options.frameTime;
                    if (inMenu > 30.0f)
                    {
                        result.error = "stuck in the main menu for 30 game seconds: the bot finds no play button";
                        break;
                    }
                }
                // A level that runs too long is still stored, as "timeout", so its kills and
                // arenas are not lost, and the run ends with an error. Its upgrade fields keep
                // their defaults, because they are measured in the main menu.
                if (watch.running && !watch.ended && now - watch.startedAt > options.levelTimeLimit)
                {
                    watch.level.outcome = "timeout";
                    watch.level.gameSeconds = Round2(now - watch.startedAt);
                    watch.level.kills = run->KillCount;
                    watch.level.arenasReached = std::min(run->ChunkCount, run->CurrentChunkID + 1);
                    watch.level.currencyAfter = IncrementalFramework::IncrementalCurrency::GetCurrency();
                    result.levels.push_back(watch.level);
                    if (progress)
                        progress(watch.level);
                    result.error = "level " + std::to_string(watch.level.number) + " still running after " +
                                   std::to_string(static_cast<int>(options.levelTimeLimit)) + " game seconds";
                    break;
                }
            }
            // Covers the frame loop alone; the time to build the game is not in it, so the speed
            // figures describe play.
            result.timing.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            result.timing.gameSeconds = engine::Time::time();
        }
        game.reset(); // before the scene it lives in
        engine::Scene::SetActive(nullptr);
    }
    // Detaches the store before it goes out of scope, then gives up the run's data folder and its
    // leftover input.
    engine::PlayerPrefs::Use(nullptr);
    engine::DataFolder::SetPath("");
    engine::Input::Reset();
    return result;
}

// ReadGameSimLevel asks for every one of these keys, so a key added, renamed or dropped here has
// to change there too.
engine::Json GameSimLevelJson(const GameSimLevel& l)
{
    return {{"number", l.number},
            {"bonus", l.bonus},
            {"outcome", l.outcome},
            {"gameSeconds", l.gameSeconds},
            {"arenas", l.arenas},
            {"arenasReached", l.arenasReached},
            {"kills", l.kills},
            {"currencyBefore", l.currencyBefore},
            {"currencyAfter", l.currencyAfter},
            {"upgradesBought", l.upgradesBought},
            {"upgradesOwned", l.upgradesOwned},
            {"upgradesInReach", l.upgradesInReach}};
}

// Strict, unlike the career reader: a missing or mistyped field fails the whole level. The whole
// numbers are stored as they are checked, so after false `out` may be partly filled.
bool ReadGameSimLevel(const engine::Json& json, GameSimLevel& out)
{
    if (!json.is_object())
        return false;
    bool ok = true;
    // `ok` latches: after the first bad field, later calls write nothing and cannot turn it true
    // again.
    const auto whole = [&](const char* key, int& to)
    {
        const auto it = json.find(key);
        ok = ok && it != json.end() && it->is_number_integer();
        if (ok)
            to = it->get<int>();
    };
    whole("number", out.number);
    whole("arenas", out.arenas);
    whole("arenasReached", out.arenasReached);
    whole("kills", out.kills);
    whole("currencyBefore", out.currencyBefore);
    whole("currencyAfter", out.currencyAfter);
    whole("upgradesBought", out.upgradesBought);
    whole("upgradesOwned", out.upgradesOwned);
    whole("upgradesInReach", out.upgradesInReach);
    const auto bonus = json.find("bonus");
    const auto outcome = json.find("outcome");
    const auto seconds = json.find("gameSeconds");
    // The end() tests come before the type tests so that a missing key is not dereferenced.
    // `gameSeconds` may be any number, since a level time can also be written as a whole one.
    ok = ok && bonus != json.end() && bonus->is_boolean() && outcome != json.end() && outcome->is_string() &&
         seconds != json.end() && seconds->is_number();
    if (!ok)
        return false;
    out.bonus = bonus->get<bool>();
    out.outcome = outcome->get<std::string>();
    out.gameSeconds = seconds->get<double>();
    return true;
}

// With a null `timing`, the wall-clock figures, which change from run to run, stay out of the
// report. The frame count appears either way, as it belongs to the run itself.
std::string GameSimReportJson(const GameSimOptions& options, const GameSimResult& result, const GameSimTiming* timing)
{
    engine::Json levels = engine::Json::array();
    int wins = 0, kills = 0;
    for (const GameSimLevel& l : result.levels)
    {
        levels.push_back(GameSimLevelJson(l));
        wins += l.outcome == "success" ? 1 : 0;
        kills += l.kills;
    }
    // A `player` name takes the place of the bot's, for runs where something else was at the
    // controls. The frame time is rounded in milliseconds: 1/60 s is 16.6667 ms, becomes 16.67 and
    // is written as 0.01667.
    engine::Json report = {{"bot", options.player.empty() ? std::string(BotKindName(options.bot)) : options.player},
                           {"seed", options.seed},
                           {"frameTime", Round2(options.frameTime * 1000.0f) / 1000.0},
                           {"startUpgradesInReach", result.startReach.inReach},
                           {"levels", levels},
                           {"totals",
                            {{"levels", static_cast<int>(result.levels.size())},
                             {"wins", wins},
                             {"kills", kills},
                             {"frames", result.timing.frames}}}};
    if (!result.error.empty())
        report["error"] = result.error;
    if (timing)
        report["timing"] = {{"wallSeconds", timing->wallSeconds},
                            {"meanFrameMicroseconds", timing->MeanFrameMicroseconds()},
                            {"gameSecondsPerWallSecond", timing->GameSecondsPerWallSecond()}};
    return report.dump(2) + "\n";
}
} // namespace varnock::devtools
