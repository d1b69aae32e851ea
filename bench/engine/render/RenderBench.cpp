// The renderer's CPU share of a frame: preparing what the GPU draws — culling every unit renderer
// against the camera, batching, writing the instance buffer (units, particles), rasterising the
// blob shadows and building the interface of a full HUD whose numbers and fills change every
// frame. Units move every frame, so their world matrices are recomputed as in play. The null
// backend takes the frame, so nothing here depends on a GPU. Reports CPU time and heap
// allocations per frame after warm-up, and the draw calls of the frame, which must not grow with
// the number of units.
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/platform/Screen.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// Builds one scene holding props, a crowd, a particle system and a HUD, changes it frame by frame,
// and measures how long the renderer takes to prepare it. The constructor fills the scene and
// keeps raw pointers to the parts that change; Play then edits those parts through the pointers.
// BM_PrepareFrame warms a fresh Arena up with full renders, then times Prepare alone and stores
// the averages in s_Results under the unit count. Report reads that map to print the figures and
// check the goals, so it has to run after the benchmarks.
struct Arena
{
    // The scene is declared first and so destroyed last, after the renderer and the interface
    // builder. The backend precedes the renderer because the renderer's constructor receives a
    // reference to it.
    Scene scene{"render-bench"};
    NullBackend backend;
    SceneRenderer renderer{backend};
    UiDrawBuilder interface;
    // These raw pointers refer to transforms and components of objects in the scene; the Arena
    // never deletes them.
    std::vector<Transform*> units;
    std::vector<Text*> numbers;
    std::vector<Image*> fills;
    ParticleSystem* sparks = nullptr;

    Text* Label(RectTransform* parent, Vector2 size, Vector2 position, const char* text, int fontSize)
    {
        RectTransform* rt = RectTransform::Create("Label", parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->SetText(text);
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        return t;
    }
    Image* Panel(RectTransform* parent, Vector2 size, Vector2 position, Color c)
    {
        RectTransform* rt = RectTransform::Create("Panel", parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->color = c;
        return image;
    }

    explicit Arena(int unitCount)
    {
        // The active scene, the screen sizes and the render settings are set through static calls,
        // so they outlive an Arena. Each new one sets them again rather than inheriting what an
        // earlier run left.
        Scene::SetActive(&scene);
        Screen::SetSize(540, 960);
        Canvas::SetScreenSize({540, 960});
        RenderSettings::Reset();
        // The lambda captures this, so the Arena must stay at the address where it was built;
        // copying or moving it would leave the renderer calling into the old object.
        renderer.SetUiSource([this](Scene& s, UiDrawData& out) { interface.Build(s, out); });

        GameObject* cam = scene.CreateGameObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 20.0f, -13.0f});
        cam->transform()->SetRotation(Euler(45.0f, 0.0f, 0.0f));
        cam->AddComponent<Camera>();

        auto ground = Material::Create({0.9f, 0.92f, 0.95f, 1.0f});
        ground->castShadows = false;
        auto add = [&](PrimitiveType type, const std::shared_ptr<Material>& m, Vector3 p, Vector3 s) {
            GameObject* g = scene.CreateGameObject("Prop");
            g->transform()->SetPosition(p);
            g->transform()->SetLocalScale(s);
            auto* r = g->AddComponent<MeshRenderer>();
            r->SetMesh(type);
            r->SetSharedMaterial(m);
            return g;
        };
        add(PrimitiveType::Plane, ground, {0, 0, 40}, {200, 1, 200});
        auto frame = Material::Create({1, 1, 1, 1});
        auto glass = Material::Create({0.2f, 0.7f, 1.0f, 0.5f}, true);
        // i % 2 picks the side and i / 2, an integer division, picks the row: i = 3 gives x = 3
        // and z = 10 + 12 * 1 = 22. Each frame gets a translucent pane at the same x and z.
        for (int i = 0; i < 4; ++i)
        {
            add(PrimitiveType::GateFrame, frame, {i % 2 ? 3.0f : -3.0f, 0, 10.0f + 12.0f * (i / 2)}, {5, 3, 2});
            add(PrimitiveType::Box, glass, {i % 2 ? 3.0f : -3.0f, 1.5f, 10.0f + 12.0f * (i / 2)}, {5, 2.8f, 0.06f});
        }
        add(PrimitiveType::Cylinder, Material::Create({0.9f, 0.3f, 0.3f, 1}), {0, 3, 40}, {3, 6, 3});

        // The crowd: allies and enemies spread over the visible lane and beyond it (some culled).
        auto ally = Material::Create({0.1f, 0.3f, 1.0f, 1.0f});
        auto enemy = Material::Create({1.0f, 0.15f, 0.15f, 1.0f});
        // The fixed seed repeats the same crowd in every run, so timings compare like with like.
        // It must not be 0, because xor and shifts would then yield 0 forever.
        uint32_t random = 12345u;
        auto next = [&random] {
            random ^= random << 13;
            random ^= random >> 17;
            random ^= random << 5;
            // Dropping 8 of the 32 bits leaves 24, which a float holds exactly; dividing by 2^24
            // gives a value from 0 up to but not including 1.
            return static_cast<float>(random >> 8) / 16777216.0f;
        };
        for (int i = 0; i < unitCount; ++i)
        {
            // Units share one mesh type and two materials however many there are, so a larger
            // crowd adds instances without adding kinds of things to draw. Braced arguments are
            // evaluated left to right, so x takes the first random number and z the second; x lies
            // in -7 to 7 and z in -10 to 80.
            GameObject* g = add(PrimitiveType::Capsule, i % 2 ? ally : enemy,
                                {next() * 14.0f - 7.0f, 0.45f, next() * 90.0f - 10.0f}, {0.45f, 0.45f, 0.45f});
            g->GetComponent<MeshRenderer>()->shadowRadius = 0.42f;
            units.push_back(g->transform());
        }

        GameObject* fx = scene.CreateGameObject("Sparks");
        fx->transform()->SetPosition({0, 7, 40});
        sparks = fx->AddComponent<ParticleSystem>();
        sparks->loop = true;
        sparks->rateOverTime = 120.0f;
        sparks->maxParticles = 200;

        // A full HUD: round counter (CJK), score, coins, fever and progress gauges, charge pips,
        // two buttons with labels, world labels over the gates and the tower.
        auto* canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
        RectTransform* root = canvas->rectTransform();
        Panel(root, {1000, 130}, {0, 860}, {1, 1, 1, 0.8f});
        // Play addresses this list by index: entry 0 stays fixed, while 1 and 2 are rewritten
        // every frame. Adding a label ahead of them would shift those indices.
        numbers.push_back(Label(root, {900, 120}, {0, 860}, "关卡 3/10", 56));
        numbers.push_back(Label(root, {400, 90}, {-300, 740}, "0", 48));
        numbers.push_back(Label(root, {400, 90}, {300, 740}, "0", 48));
        for (int i = 0; i < 3; ++i)
        {
            Panel(root, {700, 24}, {0, 660.0f - 40.0f * i}, {0, 0, 0, 0.3f});
            Image* f = Panel(root, {700, 24}, {0, 660.0f - 40.0f * i}, {0.2f, 0.6f, 1, 1});
            f->type = Image::Type::Filled;
            f->fillMethod = Image::FillMethod::Horizontal;
            fills.push_back(f);
        }
        Image* fever = Panel(root, {200, 200}, {380, -600}, {1, 0.8f, 0.2f, 1});
        fever->type = Image::Type::Filled;
        fills.push_back(fever);
        for (int i = 0; i < 10; ++i)
            Panel(root, {50, 50}, {-270.0f + 60.0f * i, -700}, {1, 1, 1, 0.9f});
        for (int i = 0; i < 2; ++i)
        {
            RectTransform* b = Panel(root, {420, 150}, {i ? 240.0f : -240.0f, -840}, {0.2f, 0.5f, 1, 1})->rectTransform();
            b->gameObject()->AddComponent<Button>();
            Label(b, {400, 140}, {0, 0}, i ? "SHOOT 发射" : "Upgrade", 56);
        }
        for (int i = 0; i < 5; ++i)
            numbers.push_back(Label(root, {300, 140}, {-300.0f + 150.0f * i, 200}, "x5", 110));
    }

    // One frame of play: the units move (their renderers see new poses), the HUD changes.
    void Play(int frame)
    {
        // Time comes from the frame number, not a clock, so frame 90 is 1.5 s on any machine and
        // the animation repeats exactly.
        const float t = static_cast<float>(frame) * (1.0f / 60.0f);
        for (std::size_t i = 0; i < units.size(); ++i)
        {
            Vector3 p = units[i]->localPosition();
            p.z += (i % 2 ? 0.05f : -0.05f);
            // Wrapping by 90, the length of the spawn range, keeps the crowd's spread steady
            // however long the run lasts: a unit reaching 80.03 reappears at -9.97.
            if (p.z > 80.0f)
                p.z -= 90.0f;
            if (p.z < -10.0f)
                p.z += 90.0f;
            units[i]->SetLocalPosition(p);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%d", frame % 1000);
        numbers[1]->SetText(text);
        std::snprintf(text, sizeof text, "%d", (frame * 7) % 10000);
        numbers[2]->SetText(text);
        for (std::size_t i = 0; i < fills.size(); ++i)
            fills[i]->fillAmount = 0.5f + 0.5f * std::sin(t + static_cast<float>(i));
        sparks->Simulate(1.0f / 60.0f);
    }
};

struct Result
{
    double ms = 0;
    double allocations = 0;
    int drawCalls = 0;
    int instances = 0;
};
std::map<int, Result> s_Results;

void BM_PrepareFrame(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Time::Reset();
    Arena arena(n);
    if (ParticleSystem* ps = arena.sparks)
        ps->Play();
    // The counter runs on from the warm-up into the measured loop, so measurement begins at frame
    // 120 with no jump in the animation. Every digit has appeared in the score by frame 9.
    int frame = 0;
    for (; frame < 120; ++frame) // warm-up: lists grow to the scene's size, glyphs are rasterised
    {
        arena.Play(frame);
        arena.renderer.Render(arena.scene);
    }
    uint64_t allocations = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        // Moving the units, setting the texts and simulating the particles happen before the
        // allocation scope and the clock start, so their cost is left out of both figures.
        arena.Play(frame++);
        bench::AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        arena.renderer.Prepare(arena.scene);
        const auto end = std::chrono::steady_clock::now();
        // The count is read before Submit, which keeps the backend's work out of it. Submit still
        // has to follow, since the draw calls and instances reported below are read from the
        // backend.
        allocations += scope.Count();
        arena.backend.Submit(arena.renderer.LastFrame());
        const double s = std::chrono::duration<double>(end - start).count();
        seconds += s;
        // The benchmark is registered with UseManualTime, so the library relies on this value to
        // decide how many iterations to run.
        state.SetIterationTime(s);
    }
    const double frames = static_cast<double>(state.iterations());
    // The library may call this function several times for one size while it settles on an
    // iteration count; each call overwrites the entry, so the last one is reported.
    Result& r = s_Results[n];
    r.ms = seconds / frames * 1e3;
    r.allocations = static_cast<double>(allocations) / frames;
    r.drawCalls = arena.backend.LastDrawCalls();
    r.instances = arena.backend.LastInstanceCount();
    state.counters["ms/frame"] = r.ms;
    state.counters["allocs/frame"] = r.allocations;
    state.counters["draw calls"] = r.drawCalls;
    state.counters["instances"] = r.instances;
    state.counters["visible"] = arena.renderer.LastFrame().renderersVisible;
    // The Arena is destroyed on return, so the active scene is cleared first and does not dangle.
    Scene::SetActive(nullptr);
}
// Report looks these sizes up by number: 2000 and 10000 for the time goals, 200 and 10000 for the
// draw calls. Changing one here without changing it there drops its goal silently.
BENCHMARK(BM_PrepareFrame)->Arg(200)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The figures of the whole run, then its goals.
void Report()
{
    for (const auto& [n, r] : s_Results)
        std::printf("render: %5d units: %.3f ms to prepare, %.2f allocations, %d draw calls, %d instances per frame\n",
                    n, r.ms, r.allocations, r.drawCalls, r.instances);
    // A size may be absent when a filter selects only some benchmarks. Without this check,
    // operator[] would insert a zeroed Result, and 0 ms would count as meeting the goal.
    if (s_Results.count(2000))
        bench::RecordTarget("render prepare 2000 units", bench::Format(s_Results[2000].ms, "ms"), "<= 0.5 ms",
                            s_Results[2000].ms <= 0.5);
    if (s_Results.count(10000))
        bench::RecordTarget("render prepare 10000 units", bench::Format(s_Results[10000].ms, "ms"), "<= 2 ms",
                            s_Results[10000].ms <= 2.0);
    double worst = 0;
    for (const auto& [n, r] : s_Results)
        worst = std::max(worst, r.allocations);
    // Comparing with exactly 0 is sound because the average is a whole count divided by the
    // frames: a single allocation in the run makes it nonzero, even if it prints as 0.00.
    bench::RecordTarget("render allocations per frame", bench::Format(worst, "", 2), "0", worst == 0.0);
    if (s_Results.count(200) && s_Results.count(10000))
        bench::RecordTarget("render draw calls 200 vs 10000 units",
                            std::to_string(s_Results[200].drawCalls) + " vs " + std::to_string(s_Results[10000].drawCalls),
                            "equal", s_Results[200].drawCalls == s_Results[10000].drawCalls);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, Report);
}
