#pragma once
// GameSim: the real game headless — the game scene every host builds, no renderer, a fixed frame
// time, as fast as the machine goes — played by a PlayerBot for a number of levels. It records
// what a balancing pass needs to know of each level: its number, bonus or not, how it ended, how
// long it took in game seconds, the kills, the currency before and after, the upgrades bought.
//
// The run is deterministic: the same content, bot, seed and frame time give the same levels, to
// the byte of the report (the wall-clock frame cost is kept apart, in GameSimTiming).
//
// Preferences and the analytics log live in the data folder given (DataFolder::SetPath); a sim
// never touches the player's own save unless pointed at it.

#include "engine/json/Json.h"
#include "game/devtools/PlayerBot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnock::devtools
{
struct GameSimOptions
{
    std::string contentFolder = "content";
    std::string dataFolder; // required: where the run's preferences and analytics go
    BotKind bot = BotKind::Novice;
    int levels = 1;
    uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    int screenWidth = 540, screenHeight = 960;
    // The run also ends after the first won level numbered this or higher (0: only `levels` counts,
    // which then caps the levels played).
    int untilLevel = 0;
    // Written as the player level before the game starts, when above 0 (a probe of one level
    // without playing the ones before it).
    int startLevel = 0;
    // A level still running after this many game seconds ends the run as "timeout".
    float levelTimeLimit = 600.0f;
    // Called after every frame (a benchmark counts what a frame cost there).
    std::function<void(const GameScene&)> afterFrame;

    // Replaces the bot: writes each frame's pointer into engine::Input (after Input::BeginFrame)
    // and returns false when it has nothing more to play, which ends the run there.
    std::function<bool(const GameScene&)> drive;
    // Called once per frame after the frame's input is written and before the frame runs (a
    // recorder reads engine::Input there).
    std::function<void()> afterInput;
    // The report's name of the player; empty: the bot's kind.
    std::string player;
    // Written as the preferences file before the game starts, when not empty (a replay restores
    // the save its recording started from).
    std::string preferences;
};

struct GameSimLevel
{
    int number = 0; // the player level it was played at, counting from 1 as the screens show it
    bool bonus = false;
    std::string outcome; // "success", "failure" or "timeout"
    double gameSeconds = 0.0; // to the hundredth
    int arenas = 0;         // arenas in the level
    int arenasReached = 0;  // arenas entered before it ended
    int kills = 0;
    int currencyBefore = 0;
    int currencyAfter = 0; // back in the main menu, every reward paid
    int upgradesBought = 0; // purchases while it ran, counted from the currency going down
    int upgradesOwned = 0;   // steps of the shop's upgrades held back in the main menu
    // The steps owned plus those the coins in hand would buy, cheapest first, back in the main
    // menu: what the shop offers the player at that moment, whatever they choose.
    int upgradesInReach = 0;
};

// The shop's upgrades owned and those in reach of `currency`, bought cheapest first.
struct UpgradeReach
{
    int owned = 0;
    int inReach = 0;
};
UpgradeReach MeasureUpgradeReach(const GameScene& game, int currency);

struct GameSimTiming
{
    long frames = 0;
    double wallSeconds = 0.0;
    float gameSeconds = 0.0f;
    double MeanFrameMicroseconds() const { return frames > 0 ? wallSeconds * 1e6 / static_cast<double>(frames) : 0.0; }
    double GameSecondsPerWallSecond() const { return wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0; }
};

struct GameSimResult
{
    std::vector<GameSimLevel> levels;
    GameSimTiming timing;
    std::string error; // set when the run could not start or had to stop
    std::string startPreferences; // the preferences file as the run found it ("" when none)
    UpgradeReach startReach;      // the shop before the first level
};

// Called once per finished level, as it finishes (for a progress line).
using GameSimProgress = std::function<void(const GameSimLevel&)>;

// Plays `options.levels` levels. The active scene is replaced for the run and cleared afterwards.
GameSimResult RunGameSim(const GameSimOptions& options, const GameSimProgress& progress = {});

// One level of the report, and back (false when `json` is not one).
engine::Json GameSimLevelJson(const GameSimLevel& level);
bool ReadGameSimLevel(const engine::Json& json, GameSimLevel& out);

// The report as JSON text (levels and totals; the timing only when `timing` is given).
std::string GameSimReportJson(const GameSimOptions& options, const GameSimResult& result, const GameSimTiming* timing);
} // namespace varnock::devtools
