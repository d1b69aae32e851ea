// varnock: one executable, one subcommand per way of running the game.
#include "Commands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    CLI::App app{"Varnock: a crowd-shooter arcade game"};
    app.require_subcommand(1);

    varnock::SimOptions sim;
    CLI::App* simCommand = app.add_subcommand("sim", "Run the game headless and report what happened");
    simCommand->add_option("-s,--seconds", sim.seconds, "Game seconds to run")->check(CLI::PositiveNumber);
    simCommand->add_option("--random", sim.randomState, "State of the shared random generator");
    simCommand->add_option("--frame-time", sim.frameTime, "Seconds per frame")->check(CLI::PositiveNumber);
    simCommand->add_option("--units", sim.unitsPerSide, "Units per side in the crowd battle")
        ->check(CLI::Range(0, 20000));
    simCommand->add_option("--content", sim.content, "Content folder with the crowd's prefabs (default: content)");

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
                            "Play a sandbox instead of the game: render (the look) or shooter (hold, drag, release)")
        ->check(CLI::IsMember({"render", "shooter"}));
    playCommand->add_option("--environment", play.environment,
                            "Scenery variant of the shooter sandbox's arena (wraps: 0, 1, 2, 3 = 0, ...)");
    playCommand->add_option("--data-dir", play.dataDir,
                            "Folder of the preferences and the analytics log (default: the user's data folder)");
    playCommand->add_option("--frame-time", play.frameTime, "Seconds per frame for --screenshot")->check(CLI::PositiveNumber);

    CLI11_PARSE(app, argc, argv);
    if (checkCommand->parsed())
        return varnock::RunCheck(check);
    if (simCommand->parsed())
        return varnock::RunSim(sim);
    if (playCommand->parsed())
        return varnock::RunPlay(play, argv[0]);
    return 0;
}
