// varnock: one executable, one subcommand per way of running the game.
#include "Commands.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// "0.001", "86400", "20000": a bound as the user types it.
std::string Bound(double value)
{
    char text[32];
    // Fifteen significant digits print 0.1 as "0.1", where seventeen would show
    // 0.10000000000000001, and %g drops trailing zeros, so 86400.0 becomes "86400". The longest
    // such text is well under 32 characters.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// A numeric option's values, both ends included. Unlike CLI::Range it refuses nan and the
// infinities (which compare false with either bound, so slip through a plain range check) and
// says its bounds as numbers a reader takes in at a glance.
CLI::Validator Between(double min, double max, bool whole)
{
    // The same words serve twice: as the end of the error message and as the description the help
    // shows for the option. Whole(1, 10000) gives "a whole number from 1 to 10000".
    const std::string what = std::string(whole ? "a whole number" : "a number") + " from " + Bound(min) + " to " + Bound(max);
    // The lambda captures by value because the validator is stored with its option and runs during
    // parsing, long after Between has returned.
    return CLI::Validator(
        [min, max, whole, what](std::string& input) -> std::string {
            double value = 0.0;
            const bool read = CLI::detail::lexical_cast(input, value);
            // The value is read as a double even for whole options, so 2.5 is seen as a number and
            // refused because its floor is 2. The isfinite test is needed for nan, for which both
            // range comparisons are false. In CLI11 a returned text means refusal and an empty one
            // acceptance.
            if (!read || !std::isfinite(value) || value < min || value > max || (whole && value != std::floor(value)))
                return "'" + input + "' is not " + what;
            return {};
        },
        what);
}
CLI::Validator Whole(double min, double max) { return Between(min, max, true); }
CLI::Validator Number(double min, double max) { return Between(min, max, false); }

// Parses the command line. Returns -1 to go on, or the exit code: 0 after --help, 2 for a usage
// error, which is said in one line with where to read the usage.
int Parse(CLI::App& app, int argc, char** argv)
{
    // Looks at the first word before CLI11 does, so a mistyped command is named in the message. A
    // first argument starting with a dash, such as --help, and an empty command line are left to
    // app.parse.
    if (argc > 1 && argv[1][0] != '-')
    {
        bool known = false;
        // The empty filter makes CLI11 return every subcommand defined; without an argument the
        // call would list only those already parsed, which is none at this point.
        for (const CLI::App* command : app.get_subcommands({}))
            known = known || command->get_name() == argv[1];
        if (!known)
        {
            std::fprintf(stderr, "varnock: unknown command '%s' (check, play or sim); see 'varnock --help'\n", argv[1]);
            return 2;
        }
    }
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11 also throws for --help, with the success code. app.exit then prints the help text
        // and returns 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e); // --help
        std::string command = "varnock";
        // Subcommands already entered when the error came up are added to the name, so a bad
        // --levels points to 'varnock sim --help' and an error before any command to 'varnock
        // --help'.
        for (const CLI::App* sub : app.get_subcommands({}))
            if (sub->parsed())
                command += " " + sub->get_name();
        std::string reason = e.what();
        // CLI11 messages may span several lines; replacing the breaks keeps the error to one.
        for (char& ch : reason)
            if (ch == '\n')
                ch = ' ';
        std::fprintf(stderr, "%s: %s; see '%s --help'\n", command.c_str(), reason.c_str(), command.c_str());
        // Every usage error ends in 2, in place of the separate code CLI11 has for each kind. The
        // run functions also use 2 for input they cannot use.
        return 2;
    }
    return -1;
}
} // namespace

// Binds every option to a field of one of four option structs, parses, then calls the run function
// of the subcommand that was given and returns its exit code.
int main(int argc, char** argv)
{
    CLI::App app{"Varnock: a crowd-shooter arcade game"};
    // Exactly one subcommand must be given, so a bare `varnock` is a usage error with exit code 2.
    app.require_subcommand(1);

    // add_option and add_flag keep references to these fields and app.parse writes into them, so
    // the structs must stay in place until parsing is done. An option not given leaves the
    // struct's own default.
    varnock::SimOptions sim;
    CLI::App* simCommand = app.add_subcommand("sim", "Play the game headless with a bot and report every level");
    simCommand->add_option("--bot", sim.bot, "The player: idle, novice or skilled")
        ->check(CLI::IsMember({"idle", "novice", "skilled"}));
    // The lower bound of 1 means a value that is not positive can only be the default. RunSim
    // turns that into 1 level and RunBalance into 30, so allowing 0 here would blur "not given".
    simCommand->add_option("--levels", sim.levels, "Levels to play (--balance: the player level careers go up to, 30)")
        ->check(Whole(1, 100000));
    // --runs, --career-only and --merge are read only by RunBalance. Without this flag they parse
    // without complaint and change nothing.
    simCommand->add_flag("--balance", sim.balance,
                         "Play careers from empty preferences with every bot; print the balance table and its targets");
    simCommand->add_option("--runs", sim.runs, "--balance: careers per bot (seeds --seed, --seed + 1, ...)")
        ->check(Whole(1, 10000));
    simCommand->add_flag("--career-only", sim.careerOnly,
                         "--balance: play one career of --bot with --seed and write it as JSON (to --report)");
    // A maximum of -1 means no upper limit: the option takes the words after it up to the next
    // option, as in `--merge a.json b.json --report out.txt`.
    simCommand->add_option("--merge", sim.merge, "--balance: merge these --career-only files into the report instead of playing")
        ->expected(1, -1);
    simCommand->add_option("--seed", sim.seed, "Seed of the game's random generator and the bot's");
    simCommand->add_option("--data-dir", sim.dataDir,
                           "Folder for the run's preferences and analytics (default: a fresh temporary folder)");
    simCommand->add_option("--report", sim.report,
                           "Write a JSON report of every level to this file (--balance: the table and targets)");
    simCommand->add_flag("--timing", sim.timing, "Put the wall-clock frame cost in the report too");
    simCommand->add_flag("--battle", sim.battle, "Run the headless battle of two crowds instead of the game");
    // The upper bound also keeps RunBattle's frame count inside an int: 86400 s at the shortest
    // frame of 0.001 s is 86.4 million frames.
    simCommand->add_option("-s,--seconds", sim.seconds, "--battle: game seconds to run")->check(Number(0.001, 86400.0));
    simCommand->add_option("--random", sim.randomState, "--battle: state of the shared random generator");
    simCommand->add_option("--units", sim.unitsPerSide, "--battle: units per side")->check(Whole(0, 20000));
    // Shared by the bot session, the balance careers and the battle. The lower bound must stay
    // above zero because RunBattle divides by this value.
    simCommand->add_option("--frame-time", sim.frameTime, "Seconds per frame (at most the engine's per-frame cap, 0.1)")->check(Number(0.001, 0.1));
    simCommand->add_option("--content", sim.content, "Content folder (default: content)");
    // Used by the plain bot session only: RunSim goes off to the battle or the careers before it
    // looks at this field.
    simCommand->add_option("--record", sim.record, "Record the session (the bot's pointer) into this file for `replay`");

    varnock::CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand("check", "Validate a content folder and list every fault");
    // A name without dashes makes this a positional argument. It is not required, so a plain
    // `varnock check` uses the default folder.
    checkCommand->add_option("DIR", check.folder, "Content folder (default: content)");

    varnock::PlayOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "Play in a portrait window (the mouse is the finger; Escape leaves)");
    playCommand->add_option("--screenshot", play.screenshot, "Run --frames frames, write the last one to this PNG and quit");
    playCommand->add_option("--frames", play.frames, "Frames to run before the screenshot, or before the window closes")
        ->check(Whole(1, 10000000));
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
    playCommand->add_option("--width", play.width, "Window width")->check(Whole(1, 16384));
    playCommand->add_option("--height", play.height, "Window height")->check(Whole(1, 16384));
    playCommand->add_option("--units", play.units, "Units in the sandbox crowd")->check(Whole(0, 20000));
    playCommand->add_option("--sandbox", play.sandbox,
                            "Play a sandbox instead of the game: render (the look), shooter (hold, drag, release), ads (the "
                            "publisher services), level (a level's arenas from above), pushable (a pushable block "
                            "between two streams of units) or ui (one screen of the interface)")
        ->check(CLI::IsMember({"render", "shooter", "ads", "level", "pushable", "ui"}));
    // Only the text is taken here; unlike --sandbox there is no fixed list to check it against,
    // since the scenes depend on the content folder.
    playCommand->add_option("--scene", play.scene,
                            "Open this scene of the content folder (scenes/NAME.json) instead of the game, e.g. "
                            "Template (the older level, save and screen template)");
    playCommand->add_option("--screen", play.screen, "Screen of the interface sandbox")
        ->check(CLI::IsMember({"menu", "settings", "hud", "success", "failure"}));
    // This and --skin have no range check, as their help offers wrapping instead of a limit.
    playCommand->add_option("--environment", play.environment,
                            "Scenery variant of the shooter and level sandboxes' arena (wraps: 0, 1, 2, 3 = 0, ...)");
    playCommand->add_option("--skin", play.skin,
                            "Launcher skin of the shooter sandbox's shooter (0 Classic, 1 Twin, 2 Mortar; wraps)");
    playCommand->add_option("--level", play.level, "Player level the level sandbox builds a level for")
        ->check(Whole(0, 1000000));
    playCommand->add_flag("--consent-applies", play.consentApplies,
                          "The game: the privacy consent regulation applies (its banner shows, settings offer it)");
    playCommand->add_flag("--follow", play.follow, "Level sandbox: the game's follow camera rides with the carrier");
    playCommand->add_option("--data-dir", play.dataDir,
                            "Folder of the preferences and the analytics log (default: the user's data folder)");
    // Same bounds as the sim's --frame-time. The value also sets the pace of a session recorded
    // with --record.
    playCommand->add_option("--frame-time", play.frameTime, "Seconds per frame for --screenshot (at most the engine's per-frame cap, 0.1)")
        ->check(Number(0.001, 0.1));

    // A session record carries a single frame time for the whole run, so the recorded game has to
    // advance by the same step on every frame.
    playCommand->add_option("--record", play.record,
                            "Record the session into this file for `replay` (the game runs at the fixed --frame-time)");

    varnock::ReplayOptions replay;
    CLI::App* replayCommand = app.add_subcommand("replay", "Replay a recorded session headless and report every level");
    // Marked as required, so leaving out FILE fails in Parse with exit code 2 and RunReplay always
    // receives a file name.
    replayCommand->add_option("FILE", replay.file, "The session record (from sim --record or play --record)")->required();
    replayCommand->add_option("--report", replay.report, "Write a JSON report of every level to this file");
    replayCommand->add_option("--content", replay.content, "Content folder it was recorded on (default: content)");

    // Parse gives -1 to go on, and 0 is a real exit code (after --help), so the test must be >= 0
    // and not just nonzero.
    if (const int code = Parse(app, argc, argv); code >= 0)
        return code;
    // Since exactly one subcommand is allowed, at most one of these tests holds and their order
    // does not matter. A new subcommand needs its own test here, or it would parse and then fall
    // through to the 0 at the end.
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
