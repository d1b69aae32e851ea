// varnock: one executable, one subcommand per way of running the game.
#include "Commands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    CLI::App app{"Varnock: a crowd-shooter arcade game"};
    app.require_subcommand(1);

    varnock::SimOptions sim;
    CLI::App* simCommand = app.add_subcommand("sim", "Play the game headless with a bot and report every level");
    simCommand->add_option("--bot", sim.bot, "The player: idle, novice or skilled")
        ->check(CLI::IsMember({"idle", "novice", "skilled"}));
    simCommand->add_option("--levels", sim.levels, "Levels to play")->check(CLI::Range(1, 100000));
    simCommand->add_option("--seed", sim.seed, "Seed of the game's random generator and the bot's");
    simCommand->add_option("--data-dir", sim.dataDir,
                           "Folder for the run's preferences and analytics (default: a fresh temporary folder)");
    simCommand->add_option("--report", sim.report, "Write a JSON report of every level to this file");
    simCommand->add_flag("--timing", sim.timing, "Put the wall-clock frame cost in the report too");
    simCommand->add_flag("--battle", sim.battle, "Run the headless battle of two crowds instead of the game");
    simCommand->add_option("-s,--seconds", sim.seconds, "--battle: game seconds to run")->check(CLI::Range(0.001, 86400.0));
    simCommand->add_option("--random", sim.randomState, "--battle: state of the shared random generator");
    simCommand->add_option("--units", sim.unitsPerSide, "--battle: units per side")->check(CLI::Range(0, 20000));
    simCommand->add_option("--frame-time", sim.frameTime, "Seconds per frame")->check(CLI::Range(0.001, 0.1));
    simCommand->add_option("--content", sim.content, "Content folder (default: content)");
    simCommand->add_option("--record", sim.record, "Record the session (the bot's pointer) into this file for `replay`");

    varnock::CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand("check", "Validate a content folder and list every fault");
    checkCommand->add_option("DIR", check.folder, "Content folder (default: content)");

    varnock::PlayOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "Play in a portrait window (the mouse is the finger; Escape leaves)");
    playCommand->add_option("--screenshot", play.screenshot, "Run --frames frames, write the last one to this PNG and quit");
    playCommand->add_option("--frames", play.frames, "Frames to run before the screenshot, or before the window closes")
        ->check(CLI::PositiveNumber);
    playCommand->add_flag("--report-fps", play.reportFps, "Print the window's frame rate over the run (wall time) at the end");
    playCommand->add_option("--msaa", play.multisampling, "Multisampling: auto (4x except on a software rasteriser), on, off")
        ->check(CLI::IsMember({"auto", "on", "off"}));
    playCommand->add_option("--impostors", play.impostors,
                            "Far crowd units as camera-facing capsule quads (on) or as their stand-in mesh (off)")
        ->check(CLI::IsMember({"on", "off"}));
    playCommand->add_flag("--gl-checks", play.glChecks, "Check for GL errors after every frame (slower)");
    playCommand->add_option("--random", play.randomState, "State of the random generator");
    playCommand->add_option("--script", play.script, "Pointer script to play (time down|move|up x y per line)");
    playCommand->add_option("--content", play.content, "Content folder");
    playCommand->add_option("--width", play.width, "Window width")->check(CLI::PositiveNumber);
    playCommand->add_option("--height", play.height, "Window height")->check(CLI::PositiveNumber);
    playCommand->add_option("--units", play.units, "Units in the sandbox crowd")->check(CLI::NonNegativeNumber);
    playCommand->add_option("--sandbox", play.sandbox,
                            "Play a sandbox instead of the game: render (the look), shooter (hold, drag, release), ads (the "
                            "publisher services), level (a level's arenas from above) or pushable (a pushable block "
                            "between two streams of units)")
        ->check(CLI::IsMember({"render", "shooter", "ads", "level", "pushable"}));
    playCommand->add_option("--environment", play.environment,
                            "Scenery variant of the shooter and level sandboxes' arena (wraps: 0, 1, 2, 3 = 0, ...)");
    playCommand->add_option("--skin", play.skin,
                            "Launcher skin of the shooter sandbox's shooter (0 Classic, 1 Twin, 2 Mortar; wraps)");
    playCommand->add_option("--level", play.level, "Player level the level sandbox builds a level for")
        ->check(CLI::NonNegativeNumber);
    playCommand->add_flag("--follow", play.follow, "Level sandbox: the game's follow camera rides with the carrier");
    playCommand->add_option("--data-dir", play.dataDir,
                            "Folder of the preferences and the analytics log (default: the user's data folder)");
    playCommand->add_option("--frame-time", play.frameTime, "Seconds per frame for --screenshot")->check(CLI::PositiveNumber);

    playCommand->add_option("--record", play.record,
                            "Record the session into this file for `replay` (the game runs at the fixed --frame-time)");

    varnock::ReplayOptions replay;
    CLI::App* replayCommand = app.add_subcommand("replay", "Replay a recorded session headless and report every level");
    replayCommand->add_option("FILE", replay.file, "The session record (from sim --record or play --record)")->required();
    replayCommand->add_option("--report", replay.report, "Write a JSON report of every level to this file");
    replayCommand->add_option("--content", replay.content, "Content folder it was recorded on (default: content)");

    CLI11_PARSE(app, argc, argv);
    if (checkCommand->parsed())
        return varnock::RunCheck(check);
    if (simCommand->parsed())
        return varnock::RunSim(sim);
    if (playCommand->parsed())
        return varnock::RunPlay(play, argv[0]);
    if (replayCommand->parsed())
        return varnock::RunReplay(replay);
    return 0;
}
