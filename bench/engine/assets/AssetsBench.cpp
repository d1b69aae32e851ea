// Loading and checking content: the game's whole content/ folder from disk, and a synthetic folder
// many times larger (held in memory) to show the headroom as content grows.
#include "TestTypes.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// Every load here must succeed; a fault would make the figure meaningless.
void RequireLoaded(const ContentFaults& faults, benchmark::State& state)
{
    // Only the first fault is put in the message, though the list may hold more.
    if (!faults.empty())
        state.SkipWithError(("content did not load: " + faults.front().ToString()).c_str());
}

void BM_LoadContentFolder(benchmark::State& state)
{
    const std::string folder = std::string(VARNOCK_SOURCE_DIR) + "/content";
    double totalMs = 0.0;
    for (auto _ : state)
    {
        // A new database for every pass, so no load finds the content of an earlier one. Its
        // construction is inside the measured time, but its destruction is not: the clock is read
        // before the end of the loop body, where `db` goes away. The time the benchmark library
        // reports itself does include it.
        auto start = std::chrono::steady_clock::now();
        AssetDatabase db;
        RequireLoaded(db.LoadFolder(folder), state);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The mean over all passes: 250 ms over 10 loads gives 25 ms. One slow first read from disk
    // therefore raises the figure.
    double ms = totalMs / static_cast<double>(state.iterations());
    state.counters["ms/load"] = ms;
    bench::RecordTarget("load and check content/", bench::Format(ms, "ms", 3), "< 100 ms", ms < 100.0);
}
BENCHMARK(BM_LoadContentFolder)->Unit(benchmark::kMillisecond);

// 100 assets, 100 prefabs of 21 objects with wired components (each placing a copy of a shared
// prefab), and a scene of 100 prefab copies: about 4,200 objects in all (2,101 templates, 2,100
// in the scene).
std::vector<ContentFile> SyntheticContent()
{
    std::vector<ContentFile> files;
    // Declares the layer that the Unit prefab below names.
    files.push_back({"project.json", R"({"layers": {"Ally": 8}, "tags": ["Player"]})"});
    files.push_back({"prefabs/Unit.json", R"({"root": {"name": "Unit", "layer": "Ally", "components": [{"type": "TestTarget", "m_Points": 2}]}})"});
    for (int i = 0; i < 100; ++i)
    {
        std::string n = std::to_string(i);
        // Every asset refers to Data0, and Data0 to itself, so each load also resolves a reference
        // that forms a cycle.
        files.push_back({"assets/Data" + n + ".json",
                         R"({"type": "TestData", "m_Amount": )" + n +
                             R"(, "m_Multipliers": [1, 2, 3], "m_Bands": [{"m_MinLevel": 0, "m_MaxLevel": 5}, {"m_MinLevel": 5}], "m_Next": {"asset": "Data0"}})"});
        std::string children;
        // Makes c0 to c17. With the root and the two Unit copies added below, that is the 21
        // objects of a chunk. The mover's m_Target names c3, so the loop must run at least four
        // times.
        for (int c = 0; c < 18; ++c)
            children += std::string(c ? ", " : "") + R"({"id": "c)" + std::to_string(c) +
                        R"(", "name": "Child", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}, "components": [{"type": "TestTarget", "m_Points": 3}]})";
        // Chunk7 refers to Data7, so both kinds of file have to come from the same loop. The first
        // mover's m_Partner names "m", the id of the second mover on the same object.
        files.push_back({"prefabs/Chunk" + n + ".json",
                         R"({"root": {"name": "Chunk", "components": [{"type": "TestMover", "m_BaseSpeed": 2, "m_Mode": "RUN", "m_Target": {"object": "c3"}, "m_Partner": {"component": "m"}, "m_Data": {"asset": "Data)" +
                             n + R"("}, "m_Spawn": {"prefab": "Unit"}, "m_Path": [[0,0,0],[1,1,1],[2,2,2]], "m_Curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}, {"type": "TestMover", "id": "m"}], "children": [)" +
                             children + R"(, {"prefab": "Unit"}, {"prefab": "Unit"}]}})"});
    }
    std::string objects;
    // One copy of each chunk: 100 times 21 gives the scene's 2,100 objects.
    for (int i = 0; i < 100; ++i)
        objects += std::string(i ? ", " : "") + R"({"prefab": "Chunk)" + std::to_string(i) + R"("})";
    files.push_back({"scenes/Main.json", R"({"objects": [)" + objects + "]}"});
    return files;
}

void BM_LoadSyntheticContent(benchmark::State& state)
{
    // Built before the timed loop, so that putting the JSON text together is not counted as
    // loading.
    std::vector<ContentFile> files = SyntheticContent();
    double totalMs = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        AssetDatabase db;
        RequireLoaded(db.LoadFiles(files), state);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double ms = totalMs / static_cast<double>(state.iterations());
    state.counters["ms/load"] = ms;
    // The limit is the same as for the real folder, and a mean of exactly 100 ms misses it.
    bench::RecordTarget("load and check synthetic content (~4,200 objects)", bench::Format(ms, "ms", 3), "< 100 ms",
                        ms < 100.0);
}
BENCHMARK(BM_LoadSyntheticContent)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv);
}
