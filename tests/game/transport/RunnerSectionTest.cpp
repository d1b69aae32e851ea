// Runner sections: the carrier's forward run, the static spawners that fill the player's crowd,
// and the end line that finishes the section once, for the carrier only.
#include "TransportFixture.h"

#include "game/crowd/RunnerEndLine.h"
#include "game/crowd/StaticSpawner.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"

#include <algorithm>

#include <map>

using namespace engine;

class RunnerSectionTest : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        m_Receiver = RunnerEndLine::onCrossed.Add([this] { ++crossings; });
    }
    void TearDown() override
    {
        RunnerEndLine::onCrossed.Remove(m_Receiver);
        TransportFixture::TearDown();
    }

    RunnerEndLine* EndLine(Vector3 at)
    {
        scene().SuspendLifecycle();
        RunnerEndLine* line = TriggerBox("End line", at, {14.0f, 2.0f, 0.4f})->AddComponent<RunnerEndLine>();
        scene().ResumeLifecycle();
        return line;
    }

    int crossings = 0;

private:
    ReceiverId m_Receiver = 0;
};

TEST_F(RunnerSectionTest, TheRunMovesTheCarrierAlongItsForwardAxisAtItsSpeed)
{
    carrierObject->transform()->SetRotation(Euler(0.0f, 90.0f, 0.0f)); // facing +X
    runner->m_Speed = 5.0f;
    runner->Move();
    Frames(60); // 1 s: 60 frames, 50 physics steps
    // A move lands at the next physics step, so the last frame's travel may still be pending.
    EXPECT_NEAR(carrierObject->transform()->position().x, 5.0f, 5.0f / 60.0f + 1e-3f);
    EXPECT_NEAR(carrierObject->transform()->position().z, 0.0f, 1e-4f);
    runner->Stop();
    Frames(2);
    const float stopped = carrierObject->transform()->position().x;
    Frames(30);
    EXPECT_EQ(carrierObject->transform()->position().x, stopped);
}

TEST_F(RunnerSectionTest, StaticSpawnersPlaceStandingUnitsInThePlayersCrowd)
{
    scene().SuspendLifecycle();
    GameObject* spawnerObject = scene().CreateGameObject("Static spawner");
    spawnerObject->transform()->SetPositionAndRotation({0, 0, 10}, Euler(0.0f, 180.0f, 0.0f));
    const Vector3 points[] = {{-2, 0, 10}, {2, 0, 10}, {-2, 0, 12}, {2, 0, 12}};
    for (const Vector3& p : points)
    {
        GameObject* point = scene().CreateGameObject("Point");
        point->transform()->SetParent(spawnerObject->transform());
        point->transform()->SetPosition(p);
    }
    StaticSpawner* spawner = spawnerObject->AddComponent<StaticSpawner>();
    spawner->m_SpawnCount = 10;
    scene().ResumeLifecycle();

    spawner->Spawn(allies);
    ASSERT_EQ(allies->CurrentUnitCount(), 10);
    std::map<std::pair<int, int>, int> perPoint;
    for (int i = 0; i < allies->CurrentUnitCount(); ++i)
    {
        const Unit* unit = allies->Storage().GetUnit(i);
        const Vector3 at = unit->transform()->position();
        ++perPoint[{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.z))}];
        EXPECT_TRUE(unit->Overwatch);
        EXPECT_LT(glm::distance(unit->m_Direction, Vector3(0, 0, -1)), 1e-5f) << "the spawner's forward axis";
    }
    // Each point once before any point again: 4 points and 10 units use each twice, two a third time.
    ASSERT_EQ(perPoint.size(), 4u);
    int thrice = 0;
    for (const auto& [point, count] : perPoint)
    {
        EXPECT_TRUE(count == 2 || count == 3) << count;
        thrice += count == 3;
    }
    EXPECT_EQ(thrice, 2);

    // With no target in reach they stand still.
    Step(20);
    for (int i = 0; i < allies->CurrentUnitCount(); ++i)
        EXPECT_EQ(allies->Storage().GetUnit(i)->m_RB.Get()->velocity(), Vectors::zero);
}

TEST_F(RunnerSectionTest, TheEndLineFinishesTheSectionOnceWhenTheCarrierReachesIt)
{
    Hull();
    RunnerEndLine* line = EndLine({0, 0.5f, 6});
    runner->m_Speed = 5.0f;
    runner->Move();
    Frames(50); // the hull's front (0.7 ahead) reaches z 5.8 after about 1 s
    EXPECT_EQ(crossings, 0);
    Frames(30);
    EXPECT_EQ(crossings, 1);
    EXPECT_TRUE(line->m_Flag);

    // Back in front of the line and through it again: spent until it is enabled again.
    runner->Stop();
    Frames(2); // the last move of the run lands first
    carrierObject->transform()->SetPosition({0, 0, 0});
    Frames(3);
    runner->Move();
    Frames(90);
    EXPECT_EQ(crossings, 1);

    line->gameObject()->SetActive(false);
    line->gameObject()->SetActive(true);
    EXPECT_FALSE(line->m_Flag);
    runner->Stop();
    Frames(2); // the last move of the run lands first
    carrierObject->transform()->SetPosition({0, 0, 0});
    Frames(3);
    runner->Move();
    Frames(90);
    EXPECT_EQ(crossings, 2);
}

TEST_F(RunnerSectionTest, OtherCollidersLeaveTheEndLineArmed)
{
    RunnerEndLine* line = EndLine({0, 0.5f, 6});
    // An allied unit walking through the line, and a solid body that is not the carrier's.
    Unit* unit = Ally({0, 0, 3});
    GameObject* crate = scene().CreateGameObject("Crate");
    crate->transform()->SetPosition({3, 0.5f, 6});
    crate->AddComponent<Rigidbody>()->SetKinematic(true);
    crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    Frames(90);
    ASSERT_GT(unit->transform()->position().z, 6.5f) << "the unit walked through the line";
    EXPECT_EQ(crossings, 0);
    EXPECT_FALSE(line->m_Flag) << "still armed for the carrier";

    Hull();
    runner->Move();
    Frames(120);
    EXPECT_EQ(crossings, 1);
}

TEST_F(RunnerSectionTest, TheEndLineOfAnotherArenaIgnoresTheCarrier)
{
    // Two runner arenas in a row, straight ahead: arena 0's end line at z 46, arena 1's at z 103.
    const GameObject* runnerChunk = ShippedContent().FindPrefab("RunnerChunk");
    ASSERT_TRUE(runnerChunk);
    LevelGenerator* generator = scene().CreateGameObject("Level Generator")->AddComponent<LevelGenerator>();
    generator->GenerateLevel(LevelGenerator::ChunkList{runnerChunk->GetComponent<LevelDesignChunk>(),
                                                       runnerChunk->GetComponent<LevelDesignChunk>()});
    ASSERT_EQ(generator->ChunkCount(), 2);
    std::vector<RunnerEndLine*> lines;
    generator->GetComponentsInChildren<RunnerEndLine>(lines);
    ASSERT_EQ(lines.size(), 2u);
    const float secondLine = std::max(lines[0]->transform()->position().z, lines[1]->transform()->position().z);
    const float firstLine = std::min(lines[0]->transform()->position().z, lines[1]->transform()->position().z);

    Hull();
    transporter->SetPath(&generator->GetPath());
    transporter->m_MoveSpeed = 200.0f;
    transporter->m_RotateDuration = -1.0f;
    auto runFrom = [&](float z) {
        runner->Stop();
        Frames(2);
        carrierObject->transform()->SetPosition({0, 0, z});
        Frames(2);
        runner->Move();
        Frames(60); // 5 units at 5 units/s
        runner->Stop();
    };

    // Standing in arena 0, the carrier runs through arena 1's line: nothing.
    ASSERT_EQ(transporter->CurrentArenaIndex(), 0);
    runFrom(secondLine - 3.0f);
    EXPECT_EQ(crossings, 0);
    // Its own line ends the section.
    runFrom(firstLine - 3.0f);
    EXPECT_EQ(crossings, 1);

    // Carried on to arena 1: now arena 0's line is the other arena's, and arena 1's counts.
    bool arrived = false;
    runner->Stop();
    Frames(2);
    transporter->MoveToNextPoint([&] { arrived = true; }, 0.0f);
    for (int i = 0; i < 120 && !arrived; ++i)
        Frames(1);
    ASSERT_TRUE(arrived);
    ASSERT_EQ(transporter->CurrentArenaIndex(), 1);
    for (RunnerEndLine* line : lines)
    {
        line->gameObject()->SetActive(false);
        line->gameObject()->SetActive(true);
    }
    runFrom(firstLine - 3.0f);
    EXPECT_EQ(crossings, 1);
    runFrom(secondLine - 3.0f);
    EXPECT_EQ(crossings, 2);
}

TEST_F(RunnerSectionTest, StaticUnitsFaceTheirArenasWayInATurnedArena)
{
    // The second arena is turned a quarter to the right: its content is placed after it was made.
    const GameObject* runnerChunk = ShippedContent().FindPrefab("RunnerChunk");
    ASSERT_TRUE(runnerChunk);
    LevelGenerator* generator = scene().CreateGameObject("Level Generator")->AddComponent<LevelGenerator>();
    generator->m_AngleMinMax = {90.0f, 90.0f};
    generator->GenerateLevel(LevelGenerator::ChunkList{runnerChunk->GetComponent<LevelDesignChunk>(),
                                                       runnerChunk->GetComponent<LevelDesignChunk>()});
    ASSERT_EQ(generator->ChunkCount(), 2);
    LevelDesignChunk* turned = generator->GetLevelChunks()[1]->LDChunk.Get();
    ASSERT_TRUE(turned);
    StaticSpawner* spawner = turned->GetComponentInChildren<StaticSpawner>();
    ASSERT_TRUE(spawner);
    spawner->Spawn(5, allies);
    ASSERT_EQ(allies->CurrentUnitCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        const Unit* unit = allies->Storage().GetUnit(i);
        EXPECT_LT(glm::distance(unit->m_Direction, Vector3(1, 0, 0)), 1e-4f) << "along the turned arena";
        EXPECT_LT(glm::distance(unit->transform()->forward(), Vector3(1, 0, 0)), 1e-4f);
    }
}
