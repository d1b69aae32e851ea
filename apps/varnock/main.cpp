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

    varnock::CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand("check", "Validate a content folder and list every fault");
    checkCommand->add_option("DIR", check.folder, "Content folder (default: content)");

    CLI11_PARSE(app, argc, argv);
    if (checkCommand->parsed())
        return varnock::RunCheck(check);
    if (simCommand->parsed())
        return varnock::RunSim(sim);
    return 0;
}
