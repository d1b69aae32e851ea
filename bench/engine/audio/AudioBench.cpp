// A frame of 500 play requests (a big fight's deaths, gate passes and coins) turned into voices on
// the null backend: the cost of the requests and the frame's update, and its allocations.

#include "engine/audio/Audio.h"

#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace engine;

namespace
{
constexpr int kRequests = 500;

// A clip of one square-wave layer; the length and the frequency are what set clips apart.
AudioClip MakeClip(float seconds, float frequency)
{
    AudioClip clip;
    SynthLayer tone;
    tone.wave = SynthWave::Square;
    tone.duration = seconds;
    tone.frequency = frequency;
    clip.layers.push_back(tone);
    return clip;
}

// `clips` distinct clips share the 500 requests of every frame.
void RunFrames(benchmark::State& state, int clipCount, const char* target)
{
    AudioSystem audio;
    audio.SetSeed(3);
    std::vector<AudioClip> clips;
    clips.reserve(static_cast<std::size_t>(clipCount));
    // Lengths repeat after 100 clips but frequencies do not: clips 7 and 107 both last 0.057 s, at
    // 307 and 407. The clips therefore all differ.
    for (int i = 0; i < clipCount; ++i)
        clips.push_back(MakeClip(0.05f + 0.001f * static_cast<float>(i % 100), 300.0f + static_cast<float>(i)));
    PlayParams params;
    params.pitchJitter = 0.1f;
    params.volumeJitter = 0.1f;
    auto frame = [&] {
        for (int r = 0; r < kRequests; ++r)
        {
            // Priorities 0 to 3 take turns, 125 requests each. With 5 clips every clip is asked
            // for 100 times a frame, with 500 clips once.
            params.priority = r % 4;
            audio.Play(clips[static_cast<std::size_t>(r % clipCount)], params);
        }
        audio.Update(1.0f / 60.0f);
    };
    // Warm-up: every clip made and handed to the backend once.
    for (AudioClip& clip : clips)
        audio.Prepare(clip);
    // One second of simulated time, so that buffers which grow on first use do so before
    // allocations are counted.
    for (int i = 0; i < 60; ++i)
        frame();

    uint64_t allocations = 0;
    std::vector<double> times;
    // Room for 65,536 times is set aside here, and recording stops when it is full, so the vector
    // never grows inside the loop.
    times.reserve(1 << 16);
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        // Read before the time is stored, so the count covers the frame alone.
        allocations += scope.Count();
        if (times.size() < times.capacity())
            times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // Sorted for the median, which a few frames interrupted by the system hardly move. With an
    // even number of times, the upper of the middle two is taken.
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    const double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["us/frame"] = median;
    state.counters["allocs/frame"] = perFrame;
    // The system's drop count also covers the 60 warm-up frames, so they are added to the divisor.
    state.counters["dropped/frame"] = static_cast<double>(audio.DroppedRequests()) / static_cast<double>(state.iterations() + 60);
    bench::RecordTarget(std::string("audio ") + target + " (median frame)", bench::Format(median, "us", 1), "50 us",
                        !times.empty() && median < 50.0);
    // The verdict uses the total and not the rounded figure: one allocation in 1,000 frames prints
    // as 0.00 and still misses the target.
    bench::RecordTarget(std::string("audio ") + target + " allocations per frame", bench::Format(perFrame, "", 2), "0",
                        allocations == 0);
}

void BM_FiveHundredRequestsFewClips(benchmark::State& state)
{
    RunFrames(state, 5, "500 requests of 5 clips in one frame");
}
void BM_FiveHundredRequestsManyClips(benchmark::State& state)
{
    RunFrames(state, 500, "500 requests of 500 clips in one frame");
}
BENCHMARK(BM_FiveHundredRequestsFewClips)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_FiveHundredRequestsManyClips)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv);
}
