/*
 * Keeps the goals of a run in one list and turns them into the closing report and the exit code.
 * Benchmarks and the afterRun callback add to the list, and Main prints it last.
 */
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace bench
{
namespace
{
struct Target
{
    std::string name, measured, goal;
    bool pass;
};
std::vector<Target>& All()
{
    static std::vector<Target> all;
    return all;
}
} // namespace

void RecordTarget(const std::string& name, const std::string& measured, const std::string& goal, bool pass)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so a repeated name overwrites its entry in place and the last call's result stands.
    for (Target& t : All())
        if (t.name == name)
        {
            t = {name, measured, goal, pass};
            return;
        }
    All().push_back({name, measured, goal, pass});
}

int PrintTargets()
{
    int misses = 0;
    std::fflush(stdout);
    for (const Target& t : All())
    {
        std::printf("target %s: %s (goal %s) %s\n", t.name.c_str(), t.measured.c_str(), t.goal.c_str(),
                    t.pass ? "PASS" : "MISS");
        misses += t.pass ? 0 : 1;
    }
    std::fflush(stdout);
    return misses;
}

std::string Format(double value, const char* unit, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f%s%s", decimals, value, unit[0] ? " " : "", unit);
    return buf;
}

int Main(int argc, char** argv, const std::function<void()>& afterRun)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs before PrintTargets, so goals recorded here are still printed and counted.
    if (afterRun)
        afterRun();
    return PrintTargets() == 0 ? 0 : 1;
}
} // namespace bench
