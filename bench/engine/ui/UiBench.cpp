// The interface's share of a frame: building the draw data of a full in-game HUD (gauges with
// fills, a round counter in CJK, score and currency labels, charge pips in a layout group, a fever
// ring, buttons with labels, a fading popup, the full-screen touch area) while its numbers and
// fills change every frame as in play. Reports CPU time and heap allocations per frame after
// warm-up, and the size of the output.
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace
{
struct Hud
{
    Scene scene{"hud"};
    std::vector<Image*> gaugeFills;
    std::vector<Image*> pips;
    Image* fever = nullptr;
    Text* round = nullptr;
    Text* score = nullptr;
    Text* coins = nullptr;
    CanvasGroup* popup = nullptr;
    int elements = 0;

    RectTransform* Add(const char* name, RectTransform* parent, Vector2 size, Vector2 position)
    {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        ++elements;
        return rt;
    }
    Text* Label(const char* name, RectTransform* parent, Vector2 size, Vector2 position, const char* text)
    {
        auto* t = Add(name, parent, size, position)->gameObject()->AddComponent<Text>();
        t->SetText(text);
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        return t;
    }

    Hud()
    {
        Scene::SetActive(&scene);
        Canvas::SetScreenSize({720, 1280});
        GameObject* canvasGo = scene.CreateGameObject("Canvas");
        canvasGo->AddComponent<Canvas>();
        RectTransform* root = canvasGo->GetComponent<RectTransform>();

        RectTransform* touch = Add("TouchArea", root, {0, 0}, {0, 0});
        touch->SetStretchFull();
        touch->gameObject()->AddComponent<Image>()->color = {1, 1, 1, 0};
        touch->gameObject()->AddComponent<EventTrigger>();

        // Header: five round gauges in a row, the round counter under them.
        RectTransform* header = Add("Header", root, {900, 60}, {0, 800});
        auto* row = header->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 12;
        row->childControlWidth = true;
        row->childControlHeight = true;
        for (int i = 0; i < 5; ++i)
        {
            RectTransform* gauge = Add("Gauge", header, {160, 40}, {0, 0});
            gauge->gameObject()->AddComponent<Image>()->color = {0.2f, 0.2f, 0.3f, 1};
            RectTransform* fill = Add("Fill", gauge, {0, 0}, {0, 0});
            fill->SetStretchFull();
            auto* image = fill->gameObject()->AddComponent<Image>();
            image->type = Image::Type::Filled;
            image->fillMethod = Image::FillMethod::Horizontal;
            gaugeFills.push_back(image);
        }
        round = Label("Round", root, {600, 80}, {0, 720}, "关卡2/5");
        score = Label("Score", root, {400, 80}, {-300, 640}, "0");
        coins = Label("Coins", root, {400, 80}, {300, 640}, "$250");

        // Charge pips.
        RectTransform* charge = Add("Charge", root, {700, 50}, {0, -600});
        auto* pipsRow = charge->gameObject()->AddComponent<HorizontalLayoutGroup>();
        pipsRow->spacing = 8;
        pipsRow->childAlignment = TextAnchor::MiddleCenter;
        pipsRow->childForceExpandWidth = false;
        for (int i = 0; i < 10; ++i)
            pips.push_back(Add("Pip", charge, {50, 50}, {0, 0})->gameObject()->AddComponent<Image>());

        // Fever ring.
        RectTransform* ring = Add("Fever", root, {200, 200}, {380, -500});
        fever = ring->gameObject()->AddComponent<Image>();
        fever->type = Image::Type::Filled;
        fever->fillMethod = Image::FillMethod::Radial360;
        fever->fillOrigin = int(Image::Origin360::Top);
        Label("FeverHint", ring, {300, 60}, {0, -140}, "FEVER!");

        // Buttons with labels.
        const char* names[] = {"Pause", "Shop", "Skip"};
        for (int i = 0; i < 3; ++i)
        {
            RectTransform* b = Add(names[i], root, {220, 100}, {-300.0f + 300.0f * static_cast<float>(i), -800});
            b->gameObject()->AddComponent<Image>()->color = {0.1f, 0.5f, 1.0f, 1};
            b->gameObject()->AddComponent<Button>();
            Label("Label", b, {220, 100}, {0, 0}, names[i]);
        }

        // A fading popup with a message.
        RectTransform* panel = Add("Popup", root, {800, 400}, {0, 0});
        popup = panel->gameObject()->AddComponent<CanvasGroup>();
        panel->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.7f};
        Label("Message", panel, {760, 300}, {0, 40}, "Tap and hold to charge, release to fire 关卡");
        RectTransform* ok = Add("Ok", panel, {200, 80}, {0, -140});
        ok->gameObject()->AddComponent<Image>();
        ok->gameObject()->AddComponent<Button>();
        Label("OkLabel", ok, {200, 80}, {0, 0}, "OK");
    }

    // What play changes every frame: gauge and fever fills, the score, the popup's fade, pips.
    void Animate(int frame)
    {
        const float t = static_cast<float>(frame % 120) / 120.0f;
        for (std::size_t i = 0; i < gaugeFills.size(); ++i)
            gaugeFills[i]->fillAmount = i < 2 ? 1.0f : (i == 2 ? t : 0.0f);
        fever->fillAmount = t;
        popup->alpha = t;
        for (std::size_t i = 0; i < pips.size(); ++i)
            pips[i]->gameObject()->SetActive(static_cast<int>(i) < frame % 11);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", frame / 3); // the kill count, changing often
        score->SetText(buffer);
    }
};

void BM_HudDrawData(benchmark::State& state)
{
    Hud hud;
    UiDrawBuilder builder;
    UiDrawData data;
    // Warm-up: every glyph the numbers use rasterised, every list at its working size.
    for (int frame = 0; frame < 400; ++frame)
    {
        hud.Animate(frame);
        builder.Build(hud.scene, data);
    }
    uint64_t allocations = 0;
    int frame = 400;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        hud.Animate(frame++);
        builder.Build(hud.scene, data);
        allocations += scope.Count();
        benchmark::DoNotOptimize(data.vertices.data());
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["us/frame"] = us / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["elements"] = hud.elements;
    state.counters["vertices"] = static_cast<double>(data.vertices.size());
    state.counters["commands"] = static_cast<double>(data.commands.size());
    // A tenth of the 0.5 ms a whole frame's preparation may take at 2,000 units.
    bench::RecordTarget("ui hud draw data build per frame", bench::Format(us / frames, "us", 1), "<= 50 us",
                        us / frames <= 50.0);
    bench::RecordTarget("ui hud allocations per frame", bench::Format(static_cast<double>(allocations) / frames, "", 2),
                        "0", allocations == 0);
}
BENCHMARK(BM_HudDrawData)->Unit(benchmark::kMicrosecond);

// Routing a press through the same HUD (layout pass plus raycast), as every touch does.
void BM_HudPress(benchmark::State& state)
{
    Hud hud;
    EventSystem events(&hud.scene);
    for (int i = 0; i < 10; ++i)
    {
        events.PointerDown({360, 200});
        events.PointerUp({360, 200});
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        events.PointerDown({360, 200});
        events.PointerUp({360, 200});
        allocations += scope.Count();
    }
    state.counters["allocs/press"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudPress)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv);
}
