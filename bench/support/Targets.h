#pragma once
// The closing lines of a benchmark with goals, one per goal, in one form:
//   target <name>: <measured> (goal <goal>) PASS
//   target <name>: <measured> (goal <goal>) MISS
// Record goals while the benchmarks run; PrintTargets() after RunSpecifiedBenchmarks().

#include <functional>
#include <string>

namespace bench
{
// `measured` and `goal` are the texts shown; `pass` is whether the goal was met.
void RecordTarget(const std::string& name, const std::string& measured, const std::string& goal, bool pass);
// Prints every recorded target in the order recorded; returns the number of misses.
int PrintTargets();
std::string Format(double value, const char* unit, int decimals = 3);
// A benchmark program's main: runs the benchmarks the command line asks for (refusing arguments
// it does not know), then `afterRun` (goals worked out from the whole run, lines of its own),
// then prints the targets. Exits with 1 when a goal was missed, so that a script sees it.
int Main(int argc, char** argv, const std::function<void()>& afterRun = {});
} // namespace bench
