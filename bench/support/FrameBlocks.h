#pragma once
// Frames of a benchmark timed in blocks of 60: the goal reads the median block's mean frame, which
// other work on a shared machine (builds) disturbs less than the mean of every frame; and the heap
// allocations of every frame are counted.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

namespace bench
{
struct FrameBlocks
{
    double medianFrameMicroseconds = 0.0; // the median block's mean frame
    double allocationsPerFrame = 0.0;
    uint64_t allocations = 0;
    bool timed = false; // at least one whole block was run
};

// Runs `frame` once per iteration of `state`.
FrameBlocks RunFrameBlocks(benchmark::State& state, const std::function<void()>& frame);
} // namespace bench
