// The opponents in a generated level: the shipped fight chunks' towers are gathered when the
// level is handed over, each chunk's fight starts with its own towers, a runner chunk has none to
// defeat, and a lost level stops the chunk being fought.
#include "OpponentFixture.h"

#include "game/crowd/StaticSpawner.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"

using namespace engine;

// Builds a four-chunk level from shipped prefabs and runs the opponent controller against it,
// chunk by chunk. SetUp generates the level first and then hands the generator to the controller,
// so the tests start with the towers already gathered. The tests activate a chunk by index, tick
// frames until units appear, then break the towers or disable the chunk and check callbacks,
// routines and counts.
class OpponentLevelTest : public OpponentFixture
{
protected:
    void SetUp() override
    {
        OpponentFixture::SetUp();
        generator = scene().CreateGameObject("Level Generator")->AddComponent<LevelGenerator>();
        generator->m_StepBaseOffset = 7.0f;
        generator->m_AvoidSameChunks = false;
        LevelGenerator::ChunkList chunks;
        // The order fixes the indices used by the tests: 0, 1 and 3 are fights, 2 is the runner
        // chunk.
        for (const char* name : {"FightChunk1", "FightChunk2", "RunnerChunk", "FightChunk3"})
        {
            GameObject* prefab = ShippedContent().FindPrefab(name);
            // A failed assertion here leaves SetUp early, and GoogleTest then skips the test body,
            // so no test runs on a partial level.
            ASSERT_NE(prefab, nullptr) << name;
            chunks.emplace_back(prefab->GetComponent<LevelDesignChunk>());
        }
        generator->GenerateLevel(chunks);
        Frames(1);
        controller->Initialize(generator);
    }
    LevelDesignChunk* Content(int chunk) { return generator->GetLevelChunk(chunk)->LDChunk.Get(); }
    // The enemy units spawned from now on, by the chunk whose towers they left from.
    std::vector<int> CountSentByChunk()
    {
        sentByChunk.assign(4, 0);
        // A unit is credited to the chunk of the tower nearest to it at the moment it spawns. The
        // runner chunk has no towers, so its count stays 0.
        enemies->onUnitSpawn.Add([this](Unit* unit) {
            int nearest = -1;
            float best = 1e9f;
            for (int c = 0; c < 4; ++c)
                for (Opponent* tower : Content(c)->Opponents)
                {
                    const float d = glm::distance(unit->transform()->position(), tower->transform()->position());
                    if (d < best)
                        best = d, nearest = c;
                }
            sentByChunk[static_cast<std::size_t>(nearest)] += 1;
        });
        // This is a copy, still all zeros; later counts show only in the member.
        return sentByChunk;
    }

    LevelGenerator* generator = nullptr;
    std::vector<int> sentByChunk;
};

TEST_F(OpponentLevelTest, TheLevelsTowersAreGatheredAndEachChunkFightsWithItsOwn)
{
    ASSERT_EQ(controller->Opponents().size(), 8u) << "2 + 3 + 0 + 3 towers";
    for (int c : {0, 1, 3})
    {
        EXPECT_GE(Content(c)->Opponents.size(), 2u);
        bool twoSizes = false;
        for (Opponent* tower : Content(c)->Opponents)
            twoSizes |= tower->SpawnPriority() != Content(c)->Opponents[0]->SpawnPriority();
        EXPECT_TRUE(twoSizes) << "chunk " << c << " mixes tower sizes";
    }
    // Counting has to begin before the activation, or early units would be missed.
    CountSentByChunk();
    int completions = 0;
    controller->ActivateOpponents(0, [&] { ++completions; });
    for (Opponent* tower : Content(1)->Opponents)
        EXPECT_FALSE(tower->IsActive()) << "the next chunk's towers wait";
    ASSERT_TRUE(FramesUntil([&] { return sentByChunk[0] > 0; }));
    // 48 frames of 1/16 s give the other chunks 3 s in which a stray wave would show.
    Frames(16 * 3);
    EXPECT_EQ(sentByChunk[1] + sentByChunk[3], 0);
    for (Opponent* tower : Content(0)->Opponents)
        Break(tower);
    EXPECT_EQ(completions, 1);

    controller->ActivateOpponents(1, [&] { ++completions; });
    ASSERT_TRUE(FramesUntil([&] { return sentByChunk[1] > 0; }));
    for (Opponent* tower : Content(1)->Opponents)
        Break(tower);
    EXPECT_EQ(completions, 2);
}

TEST_F(OpponentLevelTest, ARunnerChunkIsNotWonByTheOpponentsAndItsStaticSpawnersFillTheEnemyCrowd)
{
    int completions = 0;
    controller->ActivateOpponents(2, [&] { ++completions; });
    // 160 frames are 10 s, well past the 2 s first pause of a fight.
    Frames(16 * 10);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(enemies->CurrentUnitCount(), 0);

    // The runner arena's own standing groups, and one more of nine, on three points.
    std::vector<StaticSpawner*> authored;
    // Gathered before the extra group exists, so its nine units are not added twice.
    Content(2)->GetComponentsInChildren(authored);
    int32_t expected = 9;
    for (const StaticSpawner* s : authored)
        expected += s->m_SpawnCount;
    // Holds back lifecycle calls until the group has its parent, points and count.
    scene().SuspendLifecycle();
    GameObject* group = scene().CreateGameObject("Static enemies");
    group->transform()->SetParent(Content(2)->transform(), false);
    for (int i = 0; i < 3; ++i)
        scene().CreateGameObject("Point")->transform()->SetParent(group->transform(), false);
    auto* spawner = group->AddComponent<StaticSpawner>();
    spawner->m_SpawnCount = 9;
    scene().ResumeLifecycle();
    controller->SpawnStaticUnits(2);
    EXPECT_EQ(enemies->CurrentUnitCount(), expected);
}

TEST_F(OpponentLevelTest, ALostLevelStopsTheChunkBeingFought)
{
    // Taken before the activation, so routines that run anyway do not affect the comparison.
    const int idle = RunningRoutines();
    controller->ActivateOpponents(3, [] {});
    // Waits for a wave in progress, so the stop is tested in the middle of sending.
    ASSERT_TRUE(FramesUntil([&] { return Brain().SendingWaves() > 0; }));
    controller->DisableOpponentsInChunk(3);
    EXPECT_FALSE(controller->IsActive());
    EXPECT_EQ(RunningRoutines(), idle);
    for (Opponent* tower : Content(3)->Opponents)
        EXPECT_FALSE(tower->IsActive());
}

TEST_F(OpponentLevelTest, AChunkOutsideTheLevelStartsNothing)
{
    int completions = 0;
    // With four chunks the last index is 3, so 4 is just past the end and -1 just before the
    // start.
    controller->ActivateOpponents(4, [&] { ++completions; });
    controller->ActivateOpponents(-1, [&] { ++completions; });
    EXPECT_FALSE(controller->IsActive());
    EXPECT_EQ(completions, 0);
}
