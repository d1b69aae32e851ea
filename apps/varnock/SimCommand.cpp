// `varnock sim`: a headless scene driven by fixed frame times, with a report at the end.
#include "Commands.h"

#include "engine/core/Core.h"
#include "engine/loop/Loop.h"

#include <cstdio>

namespace varnock
{
namespace
{
// A demo while the game's own scene is being built: walkers that bounce between two walls, and a
// routine that reports the count of walkers every game second.
class Walker : public engine::Component
{
public:
    float m_Speed = 2.0f;
    float m_Limit = 5.0f;
    int m_Turns = 0;

    void FixedUpdate() override
    {
        engine::Vector3 p = transform()->position();
        p.x += m_Speed * engine::Time::deltaTime();
        if (p.x > m_Limit || p.x < -m_Limit)
        {
            m_Speed = -m_Speed;
            ++m_Turns;
        }
        transform()->SetPosition(p);
    }
};

class Reporter : public engine::Component
{
public:
    int m_Reports = 0;
    void Start() override { StartRoutine(Report()); }

    engine::Routine Report()
    {
        for (;;)
        {
            co_await engine::WaitForSeconds(1.0f);
            ++m_Reports;
            std::vector<Walker*> walkers;
            GetScene()->FindObjectsOfType(walkers);
            int turns = 0;
            for (Walker* w : walkers)
                turns += w->m_Turns;
            std::printf("t=%5.2f s  walkers=%zu  turns=%d\n", engine::Time::time(), walkers.size(), turns);
        }
    }
};
} // namespace

int RunSim(const SimOptions& options)
{
    engine::Time::Reset();
    engine::Scene scene("Sim");
    engine::FrameLoop loop(scene);
    for (int i = 0; i < 20; ++i)
    {
        engine::GameObject* g = scene.CreateGameObject("Walker " + std::to_string(i));
        g->transform()->SetPosition({-5.0f + 0.5f * static_cast<float>(i), 0.0f, static_cast<float>(i)});
        g->AddComponent<Walker>()->m_Speed = 1.0f + 0.1f * static_cast<float>(i);
    }
    scene.CreateGameObject("Reporter")->AddComponent<Reporter>();

    const int frames = static_cast<int>(options.seconds / options.frameTime + 0.5f);
    for (int f = 0; f < frames; ++f)
        loop.Tick(options.frameTime);
    std::printf("ran %d frames, %.2f game seconds\n", frames, engine::Time::time());
    return 0;
}
} // namespace varnock
