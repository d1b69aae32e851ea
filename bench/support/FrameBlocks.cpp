/*
 * Runs the frame callback once per iteration, counts its allocations and stores a mean time for
 * every 60 frames, then sorts those means to pick the median.
 */
#include "support/FrameBlocks.h"

#include "support/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench
{
FrameBlocks RunFrameBlocks(benchmark::State& state, const std::function<void()>& frame)
{
    constexpr int kBlock = 60;
    FrameBlocks result;
    std::vector<double> blocks; // mean frame of each block, microseconds
    blocks.reserve(4096);
    int inBlock = 0;
    auto blockStart = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        AllocationScope scope;
        frame();
        result.allocations += scope.Count();
        if (++inBlock == kBlock)
        {
            const auto now = std::chrono::steady_clock::now();
            // Blocks past the reserved 4096 are dropped, so the vector never reallocates inside
            // the measured loop.
            if (blocks.size() < blocks.capacity())
                blocks.push_back(std::chrono::duration<double, std::micro>(now - blockStart).count() / kBlock);
            blockStart = now;
            inBlock = 0;
        }
    }
    std::sort(blocks.begin(), blocks.end());
    // 150 frames give two blocks; the last 30 count only towards allocations. Under 60 frames
    // there is no block and the median stays 0.
    result.timed = !blocks.empty();
    result.medianFrameMicroseconds = result.timed ? blocks[blocks.size() / 2] : 0.0;
    const double frames = static_cast<double>(state.iterations());
    result.allocationsPerFrame = frames > 0.0 ? static_cast<double>(result.allocations) / frames : 0.0;
    return result;
}
} // namespace bench
