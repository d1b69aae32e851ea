#pragma once
// The subcommands of the varnock executable. Each returns the process exit code.

#include <string>
#include <vector>

namespace varnock
{
struct SimOptions
{
    // The game, played by a bot.
    std::string bot = "novice"; // idle | novice | skilled
    int levels = 0; // 0: one level, or 30 player levels for --balance
    unsigned seed = 1;
    std::string dataDir; // empty: a fresh temporary folder, removed afterwards
    std::string report;  // JSON report file; empty: none
    std::string record;  // session record file (for `varnock replay`); empty: none
    bool timing = false; // the wall-clock frame cost in the report too (it then differs run to run)
    // Balance careers (--balance): every bot's, or one (--career-only), or merged from files.
    bool balance = false;
    int runs = 4;            // careers per bot, seeds seed … seed + runs - 1
    bool careerOnly = false; // one career of --bot with --seed, written as JSON to --report
    std::vector<std::string> merge; // career files to merge into the report instead of playing
    // The crowd battle (--battle).
    bool battle = false;
    float seconds = 10.0f;
    unsigned randomState = 1;
    int unitsPerSide = 300;
    // Both.
    float frameTime = 1.0f / 60.0f;
    std::string content = "content"; // the content folder
};
int RunSim(const SimOptions& options);

struct CheckOptions
{
    std::string folder = "content";
};
int RunCheck(const CheckOptions& options);

struct PlayOptions
{
    std::string screenshot; // PNG path; empty: an interactive window
    int frames = 0;         // frames to run before the screenshot; in a window, frames before it closes (0: until closed)
    bool reportFps = false; // window: print the frame rate over the whole run (wall time) when it ends
    std::string multisampling = "auto"; // auto (4× except on a software rasteriser) | on | off
    std::string impostors = "on"; // on | off: far capsules as camera-facing quads or as their stand-in mesh
    bool glChecks = false;  // glGetError after every frame (always on in debug builds)
    unsigned randomState = 1;
    std::string script;  // pointer script (engine/platform/PointerScript.h)
    std::string content; // content folder; empty: found beside the working directory or the executable
    int width = 540;
    int height = 960;
    int units = 2000;
    float frameTime = 1.0f / 60.0f;
    std::string sandbox;            // empty: the game; else a devtools sandbox: render | shooter | ads | level | pushable | ui
    std::string dataDir;            // the preferences and analytics folder; empty: the user's
    int environment = 0;            // the shooter and level sandboxes' scenery variant, as the debug panel sets it
    int skin = 0;                   // the shooter sandbox's launcher skin, as the debug panel sets it
    int level = 10;                 // the level sandbox's player level
    bool follow = false;            // the level sandbox: the follow camera instead of the view from above
    bool consentApplies = false;    // the game: the consent regulation applies, whatever content says
    std::string screen = "menu";    // the interface sandbox's screen: menu | settings | hud | success | failure
    std::string record;             // the game: record the session into this file (fixed frame time)
    std::string scene;              // empty or Game: the game; else a scene of the content folder (Template)
};
int RunPlay(const PlayOptions& options, const char* argv0);

struct ReplayOptions
{
    std::string file;                // the session record
    std::string report;              // JSON report file; empty: none
    std::string content = "content"; // must be the content it was recorded on
};
int RunReplay(const ReplayOptions& options);
} // namespace varnock
