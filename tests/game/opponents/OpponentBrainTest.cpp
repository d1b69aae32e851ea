// The brain's waves: their size from the charge speed, the pause before them, the chunk's average
// multiplier, fatigue and the crowd balance; their spread over spawners by priority; the sending
// passes and the wave cycle.
#include "OpponentFixture.h"

#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"

#include <array>
#include <cmath>

using namespace engine;

namespace
{
struct WaveCase
{
    const char* name;
    float chargeSpeed;
    float fatigue;   // the fatigue multiplier in force (1: fatigue has not started)
    int enemies;     // units already in each crowd when the wave is decided
    int allies;
    float graceTime; // m_TimeBeforeDynamicMechanic
    int expected;    // floor(chargeSpeed / 1.1 × 2 s × force × (1 × (fatigue × average)))
    float chunkMultiplier = 0.0f; // the chunk's own average multiplier; 0: the data's 6
};

// The first wave of a chunk comes 2 s after activation (half the 4 s pause), at the first frame
// past it, 2.0625 s. Overwhelm: requirements 1.5 → 3, force 1 → 1.5; underwhelm: requirements
// 0.5 → 0.1, force 1 → 0.5; both linear.
const WaveCase WAVE_CASES[] = {
    {"TheRulesExample", 5.0f, 1.0f, 0, 0, 0.0f, 54},           // 4.545 × 2 × 6 = 54.5
    {"DoubleChargeSpeed", 10.0f, 1.0f, 0, 0, 0.0f, 109},       // 9.09 × 2 × 6 = 109.1
    {"HalvedByFatigue", 5.0f, 0.5f, 0, 0, 0.0f, 27},           // 9.09 × 3 = 27.3
    {"EnemyThreeToOneOverwhelms", 5.0f, 1.0f, 3, 1, 0.0f, 81}, // r 3: force 1.5, 81.8
    {"OverwhelmWaitsForTheGraceTime", 5.0f, 1.0f, 3, 1, 5.0f, 54},
    {"PlayerFourToOneUnderwhelms", 5.0f, 1.0f, 1, 4, 0.0f, 37}, // r 0.25: force 0.6875, 37.5
    {"EqualCrowdsKeepForceOne", 5.0f, 1.0f, 2, 2, 0.0f, 54},
    {"TooSlowAChargeSendsNothing", 0.05f, 1.0f, 0, 0, 0.0f, 0}, // 0.045 × 12 = 0.55
    {"TheChunksOwnMultiplier", 5.0f, 1.0f, 0, 0, 0.0f, 36, 4.0f}, // 9.09 × 4 = 36.4
    {"TheChunksMultiplierAndFatigue", 10.0f, 0.5f, 0, 0, 0.0f, 18, 2.0f}, // 18.18 × 1 = 18.2
};

class WaveSizeTest : public OpponentFixture, public ::testing::WithParamInterface<WaveCase>
{
};
} // namespace

TEST_P(WaveSizeTest, ThreeSpawnersReceiveTheWaveSizedByTheArithmetic)
{
    const WaveCase& c = GetParam();
    chargeSpeed->m_BaseValue = c.chargeSpeed;
    data->m_TimeBeforeDynamicMechanic = c.graceTime;
    data->m_OverwhelmMechanic.m_MinMaxRequirement = {1.5f, 3.0f};
    data->m_OverwhelmMechanic.m_MinMaxForce = {1.0f, 1.5f};
    data->m_UnderwhelmMechanic.m_MinMaxRequirement = {0.5f, 0.1f};
    data->m_UnderwhelmMechanic.m_MinMaxForce = {1.0f, 0.5f};
    if (c.fatigue != 1.0f)
    {
        data->m_StartFatigueTime = 0.0f;
        data->m_EndFatigueTime = 10.0f;
        data->m_MinMaxFatigueEffect = {c.fatigue, c.fatigue};
    }
    // The crowds' standing units, far apart so they never meet.
    for (int i = 0; i < c.enemies; ++i)
        Enemy({static_cast<float>(i), 0.0f, 300.0f});
    for (int i = 0; i < c.allies; ++i)
        Ally({static_cast<float>(i), 0.0f, -300.0f});

    GameObject* chunk = Chunk();
    const std::array<Opponent*, 3> spawners = {Spawner(chunk, {-8, 0, 20}, ESpawnPriority::LOW),
                                               Spawner(chunk, {0, 0, 20}, ESpawnPriority::MEDIUM),
                                               Spawner(chunk, {8, 0, 20}, ESpawnPriority::HIGH)};
    controller->InitializeOpponents(LevelRoot());
    std::array<int, 3> sent = {0, 0, 0};
    enemies->onUnitSpawn.Add([&](Unit* unit) {
        const float x = unit->transform()->position().x;
        sent[x < -4.0f ? 0 : x > 4.0f ? 2 : 1] += 1;
    });
    // The chunk's record, as the generator keeps one, and its content's own multiplier.
    LevelChunk record;
    if (c.chunkMultiplier > 0.0f)
    {
        auto* content = chunk->AddComponent<LevelDesignChunk>();
        content->m_OverrideDefaultAverageMultiplier = true;
        content->m_OverrideAverageMultiplier = c.chunkMultiplier;
        record.LDChunk = content;
    }
    controller->ActivateSpawners(SpawnersOf(chunk), &record, [] {});
    EXPECT_FLOAT_EQ(Brain().NextShotTime(), 2.0f) << "half of the first wave's pause";

    Frames(32); // 2.0 s: not yet (the wave starts strictly after its time)
    EXPECT_EQ(sent[0] + sent[1] + sent[2], 0);
    Frames(1);
    if (c.expected == 0)
    {
        EXPECT_EQ(Brain().SendingWaves(), 0);
        EXPECT_FLOAT_EQ(Brain().NextShotTime(), 2.0625f + 4.0f) << "still due after the new pause";
    }
    ASSERT_TRUE(FramesUntil([&] { return Brain().SendingWaves() == 0; }));
    EXPECT_EQ(sent[0] + sent[1] + sent[2], c.expected);
    if (c.expected >= 27)
    {
        EXPECT_GT(sent[2], sent[0]) << "the high-priority spawner takes the larger share";
    }
    for (Opponent* spawner : spawners)
        EXPECT_TRUE(spawner->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveSizeTest, ::testing::ValuesIn(WAVE_CASES),
                         [](const ::testing::TestParamInfo<WaveCase>& param) { return std::string(param.param.name); });

class OpponentBrainTest : public OpponentFixture
{
};

TEST_F(OpponentBrainTest, APassSendsOneUnitPerSpawnerEveryShotSpeed)
{
    GameObject* chunk = Chunk();
    Spawner(chunk, {-8, 0, 20}, ESpawnPriority::HIGH);
    Spawner(chunk, {8, 0, 20}, ESpawnPriority::HIGH);
    controller->InitializeOpponents(LevelRoot());
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});
    Frames(33); // the 54-unit wave starts; its first pass sends at once
    const int first = Brain().PendingUnits(0) + Brain().PendingUnits(1);
    EXPECT_EQ(enemies->CurrentUnitCount(), 2);
    EXPECT_EQ(first, 52);
    Frames(3); // 0.1875 s: the next pass waits for 0.25 s
    EXPECT_EQ(enemies->CurrentUnitCount(), 2);
    Frames(1);
    EXPECT_EQ(enemies->CurrentUnitCount(), 4);
}

TEST_F(OpponentBrainTest, WavesCycleInOrderWithTheirOwnPauses)
{
    // Four kinds whose pauses tell them apart: 4, 1, 2, 3 s.
    AddWave({1, 1}, 0.25f, {1, 1});
    AddWave({1, 1}, 0.25f, {2, 2});
    AddWave({1, 1}, 0.25f, {3, 3});
    chargeSpeed->m_BaseValue = 0.01f; // empty waves: only the timing is left
    GameObject* chunk = Chunk();
    Spawner(chunk, {0, 0, 20}, ESpawnPriority::LOW);
    controller->InitializeOpponents(LevelRoot());
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});

    std::vector<int> order;
    std::vector<float> pauses;
    for (int frame = 0; frame < 16 * 30 && order.size() < 6; ++frame)
    {
        const int wave = Brain().CurrentWave();
        Frames(1);
        if (Brain().CurrentWave() != wave)
        {
            order.push_back(wave);
            pauses.push_back(Brain().LastShotCooldown());
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(pauses, (std::vector<float>{4, 1, 2, 3, 4, 1}));
}

TEST_F(OpponentBrainTest, FatigueFollowsItsCurveBetweenStartAndEnd)
{
    data->m_StartFatigueTime = 2.0f;
    data->m_EndFatigueTime = 6.0f;
    data->m_MinMaxFatigueEffect = {1.0f, 0.2f};
    GameObject* chunk = Chunk();
    Spawner(chunk, {0, 0, 20}, ESpawnPriority::LOW);
    controller->InitializeOpponents(LevelRoot());
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});
    const std::pair<int, float> expected[] = {{16, 1.0f}, {48, 0.8f}, {64, 0.6f}, {96, 0.2f}, {160, 0.2f}};
    int frame = 0;
    for (auto [at, g] : expected)
    {
        Frames(at - frame);
        frame = at;
        EXPECT_NEAR(Brain().GetFatigueMultiplierPercent(), g, 1e-5f) << "at " << at * FRAME << " s";
    }
}

namespace
{
struct ZeroWeightCase
{
    const char* name;
    OpponentSpawnsWeights weights;
    std::array<ESpawnPriority, 3> priorities; // of the spawners at x -8, 0, 8, in the chunk's order
    std::array<int, 3> sent;                  // of the 54-unit wave; -1: some, whatever the draws give
};

const ZeroWeightCase ZERO_WEIGHT_CASES[] = {
    {"ZeroFirstThenWeighed", {0, 0, 5}, {ESpawnPriority::LOW, ESpawnPriority::LOW, ESpawnPriority::HIGH}, {0, 0, 54}},
    {"WeighedFirstThenZero", {0, 0, 5}, {ESpawnPriority::HIGH, ESpawnPriority::LOW, ESpawnPriority::LOW}, {54, 0, 0}},
    {"ZeroBetweenTwoWeighed", {0, 4, 0}, {ESpawnPriority::MEDIUM, ESpawnPriority::LOW, ESpawnPriority::MEDIUM},
     {-1, 0, -1}},
    {"AllZeroTheLastTakesAll", {0, 0, 0}, {ESpawnPriority::LOW, ESpawnPriority::MEDIUM, ESpawnPriority::HIGH},
     {0, 0, 54}},
};

class ZeroWeightTest : public OpponentFixture, public ::testing::WithParamInterface<ZeroWeightCase>
{
};
} // namespace

// A spawner whose priority weighs 0 gets a share only when every spawner before it in the chunk's
// order weighs 0 as well; when all weigh 0 the last one takes the whole wave.
TEST_P(ZeroWeightTest, AZeroWeightSpawnerGetsUnitsOnlyWhenEverySpawnerBeforeItWeighsZero)
{
    const ZeroWeightCase& c = GetParam();
    data->m_SpawnsWeights = c.weights;
    GameObject* chunk = Chunk();
    for (std::size_t i = 0; i < 3; ++i)
        Spawner(chunk, {-8.0f + 8.0f * static_cast<float>(i), 0, 20}, c.priorities[i]);
    controller->InitializeOpponents(LevelRoot());
    std::array<int, 3> sent = {0, 0, 0};
    enemies->onUnitSpawn.Add([&](Unit* unit) {
        const float x = unit->transform()->position().x;
        sent[x < -4.0f ? 0 : x > 4.0f ? 2 : 1] += 1;
    });
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});
    Frames(33); // the first wave starts
    ASSERT_TRUE(FramesUntil([&] { return Brain().SendingWaves() == 0; }));
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (c.sent[i] >= 0)
            EXPECT_EQ(sent[i], c.sent[i]) << "spawner " << i;
        else
            EXPECT_GT(sent[i], 0) << "spawner " << i;
    }
    EXPECT_EQ(sent[0] + sent[1] + sent[2], 54);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroWeightTest, ::testing::ValuesIn(ZERO_WEIGHT_CASES),
                         [](const ::testing::TestParamInfo<ZeroWeightCase>& param) {
                             return std::string(param.param.name);
                         });
