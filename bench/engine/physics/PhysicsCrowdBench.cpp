// The crowd workload, on our physics and on Box2D 2.4.1 in the same run.
//
// N spheres of radius 0.4 in a round arena of radius R = 25·sqrt(N/1000) walled by 64 static
// boxes (about a quarter of the floor covered). Each unit walks toward a random point of the arena
// and picks a new one when it gets there; every step its velocity is written again, length 6,
// toward its point. Per step: 100 sphere overlaps of radius 0.6 into a 4-entry buffer, 100 of
// radius 12 into a 1-entry buffer (the first hit), and 10 oriented-box overlaps into a 50-entry
// buffer, all at unit positions; then the physics step (0.02 s). Unit-unit contacts on or off
// (off: units meet only the walls). Our side runs as the game runs it: GameObjects with a
// Rigidbody and a SphereCollider, a component doing the work in FixedUpdate, the frame loop
// ticking. Box2D runs the same work on its bodies, 8 velocity and 3 position iterations.
//
// Both engines run the same steps: the same warm-up (30 game seconds, long enough for the crowd to
// pile up into its jammed steady state), then the same timed window, in alternating slices of 25
// steps (ours, Box2D, ours, ...), so both are timed on the same crowd at the same moments and
// under the same machine load. After the window both report the same penetration statistics
// over 10 more steps (a snapshot after each): the mean overlap of touching pairs (closer than
// 0.8), the worst pair, and the pairs deeper than 0.4 (half a diameter) per snapshot, so speed is
// never bought by letting units sink into each other.
//
// Linear growth: our cost per unit at N=10,000 over that at N=1,000, over equal game time, with both
// crowds alive and timed in alternating slices after the same warm-up (BM_Growth); it also reports
// the contact pairs per unit of each, so a denser crowd is not mistaken for a slower engine.
//
// The pressure workload: every unit driven straight outward at 15, 30 and 60 m/s against the
// walls, 150 steps; a unit whose centre ever passes the middle of a wall counts as escaped.
//
// Command: build/release/bench/engine/physics/bench_physics
// The worst pair is one pair in one jam, so it moves with the crowd's draws: CROWD_SEED=K (a whole
// number) draws other start positions and targets, and CROWD_SNAPSHOTS=S measures over S steps
// instead of 10 (the target lines then speak of that crowd and that window), e.g.
//   for k in 1 2 3; do CROWD_SEED=$k CROWD_SNAPSHOTS=40 bench_physics --benchmark_filter=BM_Compare/.*/1; done
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"

#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace engine;

constexpr float kRadius = 0.4f;
constexpr float kSpeed = 6.0f;
constexpr float kStep = 0.02f;
constexpr int kUnitLayer = 8;
constexpr int kWarmUpSteps = 1500; // 30 game seconds
constexpr int kTimedSteps = 200;
constexpr int kSlice = 25;
constexpr int kPressureSteps = 150;
constexpr float kPi = 3.14159265358979f;

// A whole number from the environment, or `otherwise` when unset or not one.
int FromEnvironment(const char* name, int otherwise)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return otherwise;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end || v < 0 || v > 1000000)
    {
        std::fprintf(stderr, "bench_physics: %s=%s is not a whole number from 0 to 1000000; using %d\n", name, text,
                     otherwise);
        return otherwise;
    }
    return static_cast<int>(v);
}
const uint32_t kSeed = static_cast<uint32_t>(FromEnvironment("CROWD_SEED", 0));
const int kSnapshots = std::max(2, FromEnvironment("CROWD_SNAPSHOTS", 10));

float ArenaRadius(int n) { return 25.0f * std::sqrt(static_cast<float>(n) / 1000.0f); }

// The same random draws for both engines (own generator, so nothing else disturbs it).
struct Draws
{
    uint32_t state;
    explicit Draws(uint32_t s) : state(s) {}
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    Vector2 InDisk(float r)
    {
        const float a = Next() * 2.0f * kPi;
        const float d = r * std::sqrt(Next());
        return {d * std::cos(a), d * std::sin(a)};
    }
};

struct Wall
{
    Vector2 center;
    float angle; // radians, the radial direction
    float halfTangent;
};

std::vector<Wall> Walls(float R)
{
    std::vector<Wall> walls;
    for (int i = 0; i < 64; ++i)
    {
        const float a = 2.0f * kPi * static_cast<float>(i) / 64.0f;
        walls.push_back({{(R + 0.5f) * std::cos(a), (R + 0.5f) * std::sin(a)}, a, (R + 1.0f) * kPi / 64.0f * 1.1f});
    }
    return walls;
}

// Targets per unit and the steering rule both engines share.
struct Steering
{
    std::vector<Vector2> target;
    Draws draws{0x9E3779B9u + kSeed * 7919u};
    float R = 0.0f;
    void Init(int n, float r)
    {
        R = r;
        target.resize(static_cast<std::size_t>(n));
        for (auto& t : target)
            t = draws.InDisk(R - 1.0f);
    }
    Vector2 Velocity(int i, Vector2 p)
    {
        Vector2 d = target[static_cast<std::size_t>(i)] - p;
        float l2 = d.x * d.x + d.y * d.y;
        if (l2 < 1.0f)
        {
            target[static_cast<std::size_t>(i)] = draws.InDisk(R - 1.0f);
            d = target[static_cast<std::size_t>(i)] - p;
            l2 = d.x * d.x + d.y * d.y;
        }
        if (l2 < 1e-12f)
            return {0.0f, 0.0f};
        return d * (kSpeed / std::sqrt(l2));
    }
};

Vector2 Outward(Vector2 p, float speed)
{
    const float l = std::sqrt(p.x * p.x + p.y * p.y);
    return l > 1e-6f ? p * (speed / l) : Vector2{speed, 0.0f};
}

std::vector<Vector2> StartPositions(int n)
{
    Draws d(12345u + kSeed);
    std::vector<Vector2> p(static_cast<std::size_t>(n));
    for (auto& v : p)
        v = d.InDisk(ArenaRadius(n) - 1.0f);
    return p;
}

struct Penetration
{
    double mean = 0.0;  // of touching pairs
    double worst = 0.0; // the deepest pair
    double deep = 0.0;  // pairs deeper than half a diameter
    double speed = 0.0; // mean speed of a unit, m/s
    double shake = 0.0; // mean turn of a unit's path a step: |p(t+1) - 2 p(t) + p(t-1)|, m
};

// Overlap statistics of one snapshot, by a plain grid.
Penetration Measure(const std::vector<Vector2>& p)
{
    const float cell = 2.0f * kRadius;
    std::map<std::pair<int, int>, std::vector<int>> grid;
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
        grid[{static_cast<int>(std::floor(p[i].x / cell)), static_cast<int>(std::floor(p[i].y / cell))}].push_back(i);
    Penetration out;
    double sum = 0.0;
    long pairs = 0;
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
    {
        const int cx = static_cast<int>(std::floor(p[i].x / cell)), cy = static_cast<int>(std::floor(p[i].y / cell));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
            {
                auto it = grid.find({cx + dx, cy + dy});
                if (it == grid.end())
                    continue;
                for (int j : it->second)
                    if (j > i)
                    {
                        const Vector2 d = p[j] - p[i];
                        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
                        if (dist < 2.0f * kRadius)
                        {
                            const double depth = 2.0f * kRadius - dist;
                            sum += depth;
                            ++pairs;
                            out.worst = std::max(out.worst, depth);
                            out.deep += depth > kRadius ? 1.0 : 0.0;
                        }
                    }
            }
    }
    out.mean = pairs ? sum / static_cast<double>(pairs) : 0.0;
    return out;
}

// Over kSnapshots (10) further steps, a snapshot after each: mean of the means, the worst of all, mean count
// of deep pairs; and how the units move meanwhile: their mean speed and how much their paths
// shake (a crowd pushed about by its contacts turns a little every step).
template <class Crowd>
Penetration PenetrationOverSteps(Crowd& crowd)
{
    Penetration total;
    std::vector<Vector2> before = crowd.Positions(), twoBefore;
    const double steps = kSnapshots;
    for (int i = 0; i < kSnapshots; ++i)
    {
        crowd.Tick();
        const std::vector<Vector2> now = crowd.Positions();
        const Penetration one = Measure(now);
        total.mean += one.mean / steps;
        total.deep += one.deep / steps;
        total.worst = std::max(total.worst, one.worst);
        double moved = 0.0, turned = 0.0;
        for (std::size_t u = 0; u < now.size(); ++u)
        {
            moved += glm::length(now[u] - before[u]);
            if (!twoBefore.empty())
                turned += glm::length(now[u] - 2.0f * before[u] + twoBefore[u]);
        }
        total.speed += moved / static_cast<double>(now.size()) / kStep / steps;
        total.shake += turned / static_cast<double>(now.size()) / (steps - 1.0); // from the second step on
        twoBefore = before;
        before = now;
    }
    return total;
}

// Units whose centre ever passed the middle of a wall, since the count began.
struct EscapeCount
{
    std::vector<bool> out;
    int count = 0;
    void Add(const std::vector<Vector2>& p, float R)
    {
        out.resize(p.size(), false);
        for (std::size_t i = 0; i < p.size(); ++i)
            if (!out[i] && p[i].x * p[i].x + p[i].y * p[i].y > (R + 0.5f) * (R + 0.5f))
            {
                out[i] = true;
                ++count;
            }
    }
};

struct Result
{
    double msPerStep = 0.0;
    Penetration penetration;
    double allocationsPerStep = 0.0;
};
std::map<std::pair<int, bool>, Result> g_Ours, g_Box2D;
struct Growth
{
    double costRatio = 0.0;                      // cost per unit at N=10000 / at N=1000
    double pairsSmall = 0.0, pairsBig = 0.0;     // gathered contact pairs per unit, each size
};
std::map<bool, Growth> g_Growth; // by contacts on/off
std::map<std::pair<int, int>, int> g_OurEscapes, g_Box2DEscapes; // (N, speed) -> units

// ---- our engine ------------------------------------------------------------------------------

class CrowdDriver : public Component
{
public:
    std::vector<Rigidbody*> units;
    Steering steering;
    PhysicsWorld* world = nullptr;
    int cursor = 0;
    int step = 0;
    std::array<Collider*, 4> small{};
    std::array<Collider*, 1> first{};
    std::array<Collider*, 50> boxHits{};
    long hits = 0;
    float pressure = 0.0f; // > 0: every unit driven straight outward at this speed, no queries

    void FixedUpdate() override
    {
        const int n = static_cast<int>(units.size());
        for (int i = 0; i < n; ++i)
        {
            const Vector3 p = units[static_cast<std::size_t>(i)]->position();
            const Vector2 v = pressure > 0.0f ? Outward({p.x, p.z}, pressure) : steering.Velocity(i, {p.x, p.z});
            units[static_cast<std::size_t>(i)]->SetVelocity({v.x, 0.0f, v.y});
        }
        if (pressure > 0.0f)
            return;
        const uint32_t mask = 1u << kUnitLayer;
        for (int q = 0; q < 100; ++q)
        {
            const Vector3 p = units[static_cast<std::size_t>((cursor + q) % n)]->position();
            hits += world->OverlapSphereNonAlloc(p, 0.6f, small, mask);
        }
        for (int q = 0; q < 100; ++q)
        {
            const Vector3 p = units[static_cast<std::size_t>((cursor + 100 + q) % n)]->position();
            hits += world->OverlapSphereNonAlloc(p, 12.0f, first, mask);
        }
        for (int q = 0; q < 10; ++q)
        {
            const Vector3 p = units[static_cast<std::size_t>((cursor + 200 + q) % n)]->position();
            const Quaternion o = AngleAxis(static_cast<float>(step * 7 + q * 36), Vectors::up);
            hits += world->OverlapBoxNonAlloc(p, {2.0f, 1.0f, 1.0f}, boxHits, o, mask);
        }
        cursor = (cursor + 210) % n;
        ++step;
    }
};

struct OurCrowd
{
    Scene scene{"bench"};
    FrameLoop loop{scene};
    PhysicsWorld world{loop};
    CrowdDriver* driver = nullptr;

    OurCrowd(int n, bool contacts)
    {
        Time::Reset();
        Physics::ResetLayerCollisions();
        if (!contacts)
            Physics::IgnoreLayerCollision(kUnitLayer, kUnitLayer);
        const float R = ArenaRadius(n);
        for (const Wall& w : Walls(R))
        {
            GameObject* g = scene.CreateGameObject("wall");
            g->transform()->SetPositionAndRotation({w.center.x, 0.0f, w.center.y},
                                                   LookRotation({std::cos(w.angle), 0.0f, std::sin(w.angle)}));
            g->AddComponent<BoxCollider>()->SetSize({2.0f * w.halfTangent, 2.0f, 1.0f});
        }
        driver = scene.CreateGameObject("driver")->AddComponent<CrowdDriver>();
        driver->world = &world;
        driver->steering.Init(n, R);
        const std::vector<Vector2> start = StartPositions(n);
        for (int i = 0; i < n; ++i)
        {
            GameObject* g = scene.CreateGameObject("unit");
            g->SetLayer(kUnitLayer);
            g->transform()->SetPosition({start[static_cast<std::size_t>(i)].x, 0.0f, start[static_cast<std::size_t>(i)].y});
            auto* rb = g->AddComponent<Rigidbody>();
            rb->SetConstraints(kFreezePositionY);
            g->AddComponent<SphereCollider>()->SetRadius(kRadius);
            driver->units.push_back(rb);
        }
    }
    ~OurCrowd() { Physics::ResetLayerCollisions(); }

    void Tick() { loop.Tick(kStep); }
    std::vector<Vector2> Positions() const
    {
        std::vector<Vector2> p;
        for (Rigidbody* rb : driver->units)
        {
            const Vector3 v = rb->position();
            p.push_back({v.x, v.z});
        }
        return p;
    }
};

// ---- Box2D -----------------------------------------------------------------------------------

struct Box2DCrowd
{
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> units;
    Steering steering;
    int cursor = 0;
    int step = 0;
    long hits = 0;
    float pressure = 0.0f; // as on our side

    Box2DCrowd(int n, bool contacts)
    {
        const float R = ArenaRadius(n);
        for (const Wall& w : Walls(R))
        {
            b2BodyDef bd;
            bd.type = b2_staticBody;
            bd.position.Set(w.center.x, w.center.y);
            bd.angle = w.angle;
            b2Body* body = world.CreateBody(&bd);
            b2PolygonShape box;
            box.SetAsBox(0.5f, w.halfTangent); // local x radial, y tangent
            b2FixtureDef fd;
            fd.shape = &box;
            fd.filter.categoryBits = 0x0001;
            fd.filter.maskBits = 0xFFFF;
            body->CreateFixture(&fd);
        }
        steering.Init(n, R);
        const std::vector<Vector2> start = StartPositions(n);
        for (int i = 0; i < n; ++i)
        {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.fixedRotation = true;
            bd.position.Set(start[static_cast<std::size_t>(i)].x, start[static_cast<std::size_t>(i)].y);
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = kRadius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.friction = 0.0f;
            fd.filter.categoryBits = 0x0002;
            fd.filter.maskBits = contacts ? 0xFFFF : 0x0001;
            body->CreateFixture(&fd);
            units.push_back(body);
        }
    }

    struct SphereQuery : b2QueryCallback
    {
        b2Vec2 c;
        float r;
        int capacity, count = 0;
        bool ReportFixture(b2Fixture* f) override
        {
            if (!(f->GetFilterData().categoryBits & 0x0002))
                return true;
            const b2Vec2 p = f->GetBody()->GetPosition();
            const float rs = r + kRadius;
            if ((p - c).LengthSquared() <= rs * rs)
                ++count;
            return count < capacity;
        }
    };
    struct BoxQuery : b2QueryCallback
    {
        b2PolygonShape box;
        b2Transform xf;
        int capacity = 50, count = 0;
        bool ReportFixture(b2Fixture* f) override
        {
            if (!(f->GetFilterData().categoryBits & 0x0002))
                return true;
            if (b2TestOverlap(&box, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
                ++count;
            return count < capacity;
        }
    };

    void Tick()
    {
        const int n = static_cast<int>(units.size());
        for (int i = 0; i < n; ++i)
        {
            const b2Vec2 p = units[static_cast<std::size_t>(i)]->GetPosition();
            const Vector2 v = pressure > 0.0f ? Outward({p.x, p.y}, pressure) : steering.Velocity(i, {p.x, p.y});
            units[static_cast<std::size_t>(i)]->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        if (pressure > 0.0f)
        {
            world.Step(kStep, 8, 3);
            return;
        }
        auto sphere = [&](b2Vec2 c, float r, int capacity) {
            SphereQuery q;
            q.c = c;
            q.r = r;
            q.capacity = capacity;
            b2AABB aabb;
            aabb.lowerBound = c - b2Vec2(r, r);
            aabb.upperBound = c + b2Vec2(r, r);
            world.QueryAABB(&q, aabb);
            hits += q.count;
        };
        for (int q = 0; q < 100; ++q)
            sphere(units[static_cast<std::size_t>((cursor + q) % n)]->GetPosition(), 0.6f, 4);
        for (int q = 0; q < 100; ++q)
            sphere(units[static_cast<std::size_t>((cursor + 100 + q) % n)]->GetPosition(), 12.0f, 1);
        for (int q = 0; q < 10; ++q)
        {
            BoxQuery bq;
            const b2Vec2 c = units[static_cast<std::size_t>((cursor + 200 + q) % n)]->GetPosition();
            // Half extents 2 (x) by 1 (z) turned about the up axis, as on our side.
            const float angle = -static_cast<float>(step * 7 + q * 36) * kPi / 180.0f;
            bq.box.SetAsBox(2.0f, 1.0f);
            bq.xf.Set(c, angle);
            b2AABB aabb;
            bq.box.ComputeAABB(&aabb, bq.xf, 0);
            world.QueryAABB(&bq, aabb);
            hits += bq.count;
        }
        cursor = (cursor + 210) % n;
        ++step;
        world.Step(kStep, 8, 3);
    }

    std::vector<Vector2> Positions() const
    {
        std::vector<Vector2> p;
        for (b2Body* b : units)
            p.push_back({b->GetPosition().x, b->GetPosition().y});
        return p;
    }
};

// ---- the runs ----------------------------------------------------------------------------

// Both engines over the same warm-up and the same timed steps, in alternating slices.
void BM_Compare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool contacts = state.range(1) != 0;
    for (auto _ : state)
    {
        auto ours = std::make_unique<OurCrowd>(n, contacts);
        auto theirs = std::make_unique<Box2DCrowd>(n, contacts);
        for (int i = 0; i < kWarmUpSteps; ++i)
        {
            ours->Tick();
            theirs->Tick();
        }
        double oursMs = 0.0, theirsMs = 0.0;
        uint64_t allocated = 0;
        for (int done = 0; done < kTimedSteps; done += kSlice)
        {
            {
                bench::AllocationScope allocations;
                const auto t0 = std::chrono::steady_clock::now();
                for (int i = 0; i < kSlice; ++i)
                    ours->Tick();
                oursMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                allocated += allocations.Count();
            }
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kSlice; ++i)
                theirs->Tick();
            theirsMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        Result o, b;
        o.msPerStep = oursMs / kTimedSteps;
        o.allocationsPerStep = static_cast<double>(allocated) / kTimedSteps;
        b.msPerStep = theirsMs / kTimedSteps;
        o.penetration = PenetrationOverSteps(*ours);
        b.penetration = PenetrationOverSteps(*theirs);
        g_Ours[{n, contacts}] = o;
        g_Box2D[{n, contacts}] = b;
        state.counters["ours_ms"] = o.msPerStep;
        state.counters["box2d_ms"] = b.msPerStep;
        state.counters["ratio"] = b.msPerStep / o.msPerStep;
        benchmark::DoNotOptimize(ours->driver->hits);
        benchmark::DoNotOptimize(theirs->hits);
    }
}

// Every unit driven outward; units that got past the walls, on both engines.
void BM_Pressure(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int speed = static_cast<int>(state.range(1));
    const float R = ArenaRadius(n);
    for (auto _ : state)
    {
        OurCrowd ours(n, true);
        ours.driver->pressure = static_cast<float>(speed);
        Box2DCrowd theirs(n, true);
        theirs.pressure = static_cast<float>(speed);
        EscapeCount ourEscapes, theirEscapes;
        for (int i = 0; i < kPressureSteps; ++i)
        {
            ours.Tick();
            theirs.Tick();
            ourEscapes.Add(ours.Positions(), R);
            theirEscapes.Add(theirs.Positions(), R);
        }
        g_OurEscapes[{n, speed}] = ourEscapes.count;
        g_Box2DEscapes[{n, speed}] = theirEscapes.count;
        state.counters["ours_escaped"] = ourEscapes.count;
        state.counters["box2d_escaped"] = theirEscapes.count;
    }
}

// Our cost per unit at N=10,000 over that at N=1,000: both crowds alive at once, the same warm-up,
// then the same timed window in alternating slices, so the two sizes are timed at the same
// moments. (Taken from BM_Compare's runs instead, minutes apart, the figure swung from 1.0 to 1.7
// on a shared machine: the big crowd's slices alone varied twofold with the neighbours' load.)
void BM_Growth(benchmark::State& state)
{
    const bool contacts = state.range(0) != 0;
    for (auto _ : state)
    {
        auto small = std::make_unique<OurCrowd>(1000, contacts);
        auto big = std::make_unique<OurCrowd>(10000, contacts);
        for (int i = 0; i < kWarmUpSteps; ++i)
        {
            small->Tick();
            big->Tick();
        }
        double smallMs = 0.0, bigMs = 0.0, pairsSmall = 0.0, pairsBig = 0.0;
        for (int done = 0; done < kTimedSteps; done += kSlice)
        {
            pairsSmall += small->world.ContactPairCount() / 1000.0 / (kTimedSteps / kSlice);
            pairsBig += big->world.ContactPairCount() / 10000.0 / (kTimedSteps / kSlice);
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kSlice; ++i)
                small->Tick();
            smallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kSlice; ++i)
                big->Tick();
            bigMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        Growth& g = g_Growth[contacts];
        g.costRatio = (bigMs / 10000.0) / (smallMs / 1000.0);
        g.pairsSmall = pairsSmall;
        g.pairsBig = pairsBig;
        state.counters["ms_1000"] = smallMs / kTimedSteps;
        state.counters["ms_10000"] = bigMs / kTimedSteps;
        state.counters["growth"] = g.costRatio;
        state.counters["pairs_per_unit_1000"] = pairsSmall;
        state.counters["pairs_per_unit_10000"] = pairsBig;
        benchmark::DoNotOptimize(small->driver->hits);
        benchmark::DoNotOptimize(big->driver->hits);
    }
}

const std::vector<int64_t> kSizes = {500, 1000, 2000, 5000, 10000};
const std::vector<int64_t> kPressureSizes = {1000, 5000};
const std::vector<int64_t> kPressureSpeeds = {15, 30, 60};

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int contacts : {1, 0})
        for (int64_t n : kSizes)
            b->Args({n, contacts});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}
void Pressures(benchmark::internal::Benchmark* b)
{
    for (int64_t n : kPressureSizes)
        for (int64_t v : kPressureSpeeds)
            b->Args({n, v});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_Compare)->Apply(Sizes);
BENCHMARK(BM_Pressure)->Apply(Pressures);
BENCHMARK(BM_Growth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintTable()
{
    std::printf("\n%d warm-up steps, then %d timed steps each in slices of %d, alternating; crowd seed %u, %d snapshots\n",
                kWarmUpSteps, kTimedSteps, kSlice, kSeed, kSnapshots);
    std::printf("%-7s %-8s %9s %9s %7s | %-22s | %-22s | %7s\n", "N", "contacts", "ours ms", "Box2D ms", "ratio",
                "ours pen mean/max/deep", "Box2D pen mean/max/deep", "allocs");
    for (int contacts : {1, 0})
        for (int64_t n : kSizes)
        {
            const auto key = std::make_pair(static_cast<int>(n), contacts != 0);
            if (!g_Ours.count(key) || !g_Box2D.count(key))
                continue;
            const Result& o = g_Ours[key];
            const Result& b = g_Box2D[key];
            std::printf("%-7lld %-8s %9.4f %9.4f %6.1fx | %6.4f %6.3f %7.1f | %6.4f %6.3f %7.1f | %7.2f\n",
                        static_cast<long long>(n), contacts ? "on" : "off", o.msPerStep, b.msPerStep,
                        b.msPerStep / o.msPerStep, o.penetration.mean, o.penetration.worst, o.penetration.deep,
                        b.penetration.mean, b.penetration.worst, b.penetration.deep, o.allocationsPerStep);
        }
    std::printf("(allocations counted through operator new in our slices; Box2D allocates with malloc)\n");
    std::printf("\nHow the units move over those %d steps: mean speed (m/s) and shake (mean turn of a path a step, m)\n",
                kSnapshots);
    std::printf("%-7s %-8s | %-17s | %-17s\n", "N", "contacts", "ours speed/shake", "Box2D speed/shake");
    for (int contacts : {1, 0})
        for (int64_t n : kSizes)
        {
            const auto key = std::make_pair(static_cast<int>(n), contacts != 0);
            if (!g_Ours.count(key) || !g_Box2D.count(key))
                continue;
            const Penetration& o = g_Ours[key].penetration;
            const Penetration& b = g_Box2D[key].penetration;
            std::printf("%-7lld %-8s | %7.3f %9.4f | %7.3f %9.4f\n", static_cast<long long>(n), contacts ? "on" : "off",
                        o.speed, o.shake, b.speed, b.shake);
        }
    for (const auto& [key, escaped] : g_OurEscapes)
        std::printf("pressure N=%d at %d m/s: escaped ours %d, Box2D %d\n", key.first, key.second, escaped,
                    g_Box2DEscapes[key]);
    std::printf("\n");
}

void RecordGoals()
{
    char buf[160];
    for (int64_t n64 : kSizes)
    {
        const int n = static_cast<int>(n64);
        if (!g_Ours.count({n, true}))
            continue;
        const Result& o = g_Ours[{n, true}];
        const Result& b = g_Box2D[{n, true}];
        const double ratio = b.msPerStep / o.msPerStep;
        std::snprintf(buf, sizeof buf, "%.1fx (%.3f ms vs Box2D %.3f ms)", ratio, o.msPerStep, b.msPerStep);
        bench::RecordTarget("speed vs Box2D, contacts on, N=" + std::to_string(n), buf, ">= 5x", ratio >= 5.0);
    }
    for (int64_t n64 : kSizes)
    {
        const int n = static_cast<int>(n64);
        if (!g_Ours.count({n, true}))
            continue;
        const Penetration& o = g_Ours[{n, true}].penetration;
        const Penetration& b = g_Box2D[{n, true}].penetration;
        const double worst = o.worst / b.worst;
        std::snprintf(buf, sizeof buf, "%.2fx (%.3f vs Box2D %.3f; deeper than 0.4: %.1f vs %.1f a snapshot)",
                      worst, o.worst, b.worst, o.deep, b.deep);
        bench::RecordTarget("worst overlap vs Box2D, contacts on, N=" + std::to_string(n), buf, "<= 1.5x",
                            worst <= 1.5);
    }
    for (int64_t n64 : kSizes)
    {
        const int n = static_cast<int>(n64);
        if (!g_Ours.count({n, true}))
            continue;
        const double o = g_Ours[{n, true}].penetration.worst, b = g_Box2D[{n, true}].penetration.worst;
        const double diameter = 2.0 * kRadius;
        std::snprintf(buf, sizeof buf, "%.2f of a diameter (%.3f m of %.1f m; Box2D %.2f)", o / diameter, o,
                      diameter, b / diameter);
        bench::RecordTarget("worst pair, contacts on, N=" + std::to_string(n), buf, "<= 0.3", o <= 0.3 * diameter);
    }
    if (g_Ours.count({10000, false}))
    {
        const Result& o = g_Ours[{10000, false}];
        const Result& b = g_Box2D[{10000, false}];
        const double ratio = b.msPerStep / o.msPerStep;
        std::snprintf(buf, sizeof buf, "%.1fx (%.3f ms vs Box2D %.3f ms)", ratio, o.msPerStep, b.msPerStep);
        bench::RecordTarget("speed vs Box2D, contacts off, N=10000", buf, ">= 20x", ratio >= 20.0);
    }
    if (!g_OurEscapes.empty())
    {
        int worst = 0, theirs = 0;
        for (const auto& [key, escaped] : g_OurEscapes)
        {
            worst = std::max(worst, escaped);
            theirs = std::max(theirs, g_Box2DEscapes[key]);
        }
        std::snprintf(buf, sizeof buf, "%d (worst of %zu pressures; Box2D %d)", worst, g_OurEscapes.size(), theirs);
        bench::RecordTarget("units escaped under pressure, 15..60 m/s", buf, "0 at every pressure", worst == 0);
    }
    for (const auto& [contacts, g] : g_Growth)
    {
        std::snprintf(buf, sizeof buf,
                      "%.2f (cost per unit at N=10000 / at N=1000, same game time, alternating; contact pairs per "
                      "unit %.2f / %.2f)",
                      g.costRatio, g.pairsBig, g.pairsSmall);
        bench::RecordTarget(std::string("linear growth, contacts ") + (contacts ? "on" : "off"), buf, "<= 1.20",
                            g.costRatio <= 1.20);
    }
    if (!g_Ours.empty())
    {
        double worst = 0.0;
        for (const auto& [key, r] : g_Ours)
            worst = std::max(worst, r.allocationsPerStep);
        std::snprintf(buf, sizeof buf, "%.2f (worst of %zu runs)", worst, g_Ours.size());
        bench::RecordTarget("heap allocations per step after warm-up", buf, "0", worst == 0.0);
    }
}
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, [] {
        PrintTable();
        RecordGoals();
    });
}
