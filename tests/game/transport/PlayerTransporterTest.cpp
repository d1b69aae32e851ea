// The carrier's moves along the level path: two points per move at constant speed, the smooth
// turn towards the next point, the visual's swing, and one arrival per move.
#include "TransportFixture.h"

#include "engine/log/Log.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"

#include <cmath>

using namespace engine;

class PlayerTransporterTest : public TransportFixture
{
protected:
    // Frames until the arrival callback, at most `limit`; counts every call in `arrivals`.
    int MoveAndWait(int limit = 2000, float delay = 0.0f)
    {
        int frames = 0;
        const int before = arrivals;
        transporter->MoveToNextPoint([this] { ++arrivals; }, delay);
        while (arrivals == before && frames < limit)
        {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    float VisualAngleFromForward() const { return Angle(visual->localRotation(), QuaternionIdentity); }

    int arrivals = 0;
};

TEST_F(PlayerTransporterTest, CarriesTheCarrierThroughTwoPointsAtItsSpeedAndArrivesOnce)
{
    // Two segments of 10 and 5 units at 5 units/s: about 3 s.
    MakePath({{0, 0, 0}, {0, 0, 10}, {5, 0, 10}});
    transporter->MoveToNextPoint([this] { ++arrivals; }, 0.0f);

    Frames(60); // 1 s
    EXPECT_NEAR(carrierObject->transform()->position().z, 5.0f, 0.1f);
    EXPECT_NEAR(carrierObject->transform()->position().x, 0.0f, 1e-4f);
    Frames(90); // 2.5 s: half a second into the second segment
    EXPECT_NEAR(carrierObject->transform()->position().x, 2.5f, 0.1f);
    EXPECT_NEAR(carrierObject->transform()->position().z, 10.0f, 0.1f);
    EXPECT_EQ(arrivals, 0);

    int frames = 150;
    while (arrivals == 0 && frames < 400)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 180) << "3 s at 60 frames a second";
    EXPECT_LE(frames, 184);
    // Each segment ends up to one frame of travel short of its point; the heading is snapped.
    EXPECT_LT(glm::distance(carrierObject->transform()->position(), path[2]->position()), 5.0f / 60.0f + 1e-4f);
    EXPECT_LT(Angle(carrierObject->transform()->rotation(), path[2]->rotation()), 1e-3f);
    EXPECT_EQ(transporter->m_CurrentPathIndex, 2);

    Frames(120);
    EXPECT_EQ(arrivals, 1) << "the arrival is called exactly once";
    EXPECT_FALSE(transporter->IsMoving());
}

TEST_F(PlayerTransporterTest, TheVisualSwingsToTheTravelDirectionAndBack)
{
    MakePath({{0, 0, 0}, {0, 0, 10}, {5, 0, 10}});
    transporter->MoveToNextPoint([this] { ++arrivals; }, 0.0f);
    Frames(31); // half of the 1 s turn
    EXPECT_NEAR(VisualAngleFromForward(), 45.0f, 2.0f);
    Frames(30); // the turn is over, short of forward by at most one frame's turn (90° / 60)
    const float settled = VisualAngleFromForward();
    EXPECT_LT(settled, 1.6f);
    Frames(30); // 1.5 s: the middle of the move leaves the visual alone
    EXPECT_EQ(VisualAngleFromForward(), settled);
    Frames(60); // 2.5 s: half way back
    EXPECT_NEAR(VisualAngleFromForward(), 45.0f, 2.0f);
    while (arrivals == 0)
        Frames(1);
    EXPECT_EQ(visual->localRotation(), transporter->m_InitialVisualRot) << "back to its start rotation exactly";
}

TEST_F(PlayerTransporterTest, TheCarrierTurnsSmoothlyTowardsItsNextPoint)
{
    transporter->m_RotateDuration = -1.0f;
    MakePath({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    const Quaternion alongX = LookRotation({1, 0, 0});
    transporter->MoveToNextPoint([this] { ++arrivals; }, 0.0f);
    Frames(122); // the first segment (2 s) is over, the second has just begun
    const float early = Angle(carrierObject->transform()->rotation(), alongX);
    EXPECT_GT(early, 45.0f) << "a quarter turn is not taken at once";
    EXPECT_LT(early, 89.0f) << "but the carrier has begun to turn";
    Frames(36); // 8 × 1/60 of the angle left per frame: 0.87^36 of 90°
    EXPECT_LT(Angle(carrierObject->transform()->rotation(), alongX), 0.5f);
}

TEST_F(PlayerTransporterTest, EachMoveTakesTheNextTwoPointsOfThePath)
{
    struct Case
    {
        int pathLength;
        std::vector<std::vector<int>> moves; // the path indices of each move's points
    };
    const Case cases[] = {
        {7, {{1, 2}, {3, 4}, {5, 6}, {}}},
        {6, {{1, 2}, {3, 4}, {5}}},
    };
    for (const Case& c : cases)
    {
        Fresh();
        arrivals = 0;
        transporter->m_MoveSpeed = 40.0f;
        transporter->m_RotateDuration = -1.0f;
        std::vector<Vector3> positions;
        for (int i = 0; i < c.pathLength; ++i)
            positions.push_back({0.0f, 0.0f, 4.0f * static_cast<float>(i)});
        MakePath(positions);
        for (std::size_t m = 0; m < c.moves.size(); ++m)
        {
            SCOPED_TRACE(testing::Message() << c.pathLength << " points, move " << m);
            const int frames = MoveAndWait();
            ASSERT_LT(frames, 2000);
            std::vector<int> taken;
            for (int k = 0; k < transporter->m_NextPointsCount; ++k)
                for (int i = 0; i < c.pathLength; ++i)
                    if (transporter->m_NextPoints[static_cast<std::size_t>(k)].Get() == path[static_cast<std::size_t>(i)])
                        taken.push_back(i);
            EXPECT_EQ(taken, c.moves[m]);
            EXPECT_EQ(arrivals, static_cast<int>(m) + 1);
        }
        EXPECT_NEAR(carrierObject->transform()->position().z, 4.0f * static_cast<float>(c.pathLength - 1), 40.0f / 60.0f);
    }
}

TEST_F(PlayerTransporterTest, AVisualTurnOfNoDurationIsNoTurn)
{
    // 0 seconds would divide by zero in the turn; a negative duration disables it.
    for (const float duration : {0.0f, -1.0f})
    {
        SCOPED_TRACE(testing::Message() << "m_RotateDuration " << duration);
        Fresh();
        arrivals = 0;
        transporter->m_RotateDuration = duration;
        MakePath({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}});
        int frames = 0;
        bool unchanged = true;
        transporter->MoveToNextPoint([this] { ++arrivals; }, 0.0f);
        while (arrivals == 0 && frames < 400)
        {
            const Quaternion q = visual->localRotation();
            unchanged = unchanged && std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                        std::isfinite(q.z) && q == transporter->m_InitialVisualRot;
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(unchanged) << "the visual never changes during the move";
        EXPECT_LE(frames, 122) << "arrives right after the last segment (2 s)";
        Frames(30);
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(visual->localRotation(), transporter->m_InitialVisualRot);
    }
}

// A point the carrier already stands on (a path whose points repeat) is a segment of no length:
// it is reached at once, keeping the heading, and the move goes on to the next point.
TEST_F(PlayerTransporterTest, APointTheCarrierStandsOnIsReachedAtOnce)
{
    transporter->m_RotateDuration = 0.5f;
    MakePath({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}});
    const int frames = MoveAndWait();
    ASSERT_EQ(arrivals, 1);
    EXPECT_LT(frames, 200);
    const Vector3 at = carrierObject->transform()->position();
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_NEAR(at.z, 10.0f, 5.0f / 60.0f + 1e-4f);
    const Quaternion turn = visual->localRotation();
    EXPECT_TRUE(std::isfinite(turn.w) && std::isfinite(turn.x) && std::isfinite(turn.y) && std::isfinite(turn.z));
}

TEST_F(PlayerTransporterTest, TheMoveStartsAfterItsDelay)
{
    transporter->m_RotateDuration = -1.0f;
    MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    transporter->MoveToNextPoint([this] { ++arrivals; }, 0.5f);
    Frames(29);
    EXPECT_EQ(carrierObject->transform()->position().z, 0.0f);
    Frames(12); // 0.2 s after the delay
    EXPECT_GT(carrierObject->transform()->position().z, 0.5f);
    EXPECT_LT(carrierObject->transform()->position().z, 1.2f);
    // Without a delay the move starts in the frame it was asked for: one frame later the carrier
    // has travelled one frame's way.
    Fresh();
    transporter->m_RotateDuration = -1.0f;
    MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    transporter->MoveToNextPoint([this] { ++arrivals; }, 0.0f);
    Frames(1);
    EXPECT_NEAR(carrierObject->transform()->position().z, 5.0f / 60.0f, 1e-4f);
}

TEST_F(PlayerTransporterTest, AMoveAskedForDuringAMoveIsRefused)
{
    transporter->m_RotateDuration = -1.0f;
    MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {0, 0, 15}, {0, 0, 20}});
    int second = 0;
    transporter->MoveToNextPoint([this] { ++arrivals; }, 0.0f);
    Frames(10);
    {
        LogCapture log;
        transporter->MoveToNextPoint([&] { ++second; }, 0.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "still moving"));
    }
    EXPECT_EQ(transporter->m_CurrentPathIndex, 2) << "the refused move takes no points";
    while (arrivals == 0)
        Frames(1);
    EXPECT_NEAR(carrierObject->transform()->position().z, 10.0f, 0.1f);
    Frames(60);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(second, 0);

    // The next move may be asked for from the arrival itself.
    transporter->MoveToNextPoint([&] {
        ++second;
        transporter->MoveToNextPoint([&] { ++second; }, 0.0f);
    }, 0.0f);
    Frames(240);
    EXPECT_EQ(second, 2);
}

TEST_F(PlayerTransporterTest, ReinitializeReturnsToTheStartOfThePathAndTheRestRotation)
{
    MakePath({{0, 0, 0}, {0, 0, 3}, {0, 0, 6}});
    transporter->MoveToNextPoint(nullptr, 0.0f);
    Frames(40); // mid-move: the visual has turned
    EXPECT_GT(VisualAngleFromForward(), 5.0f);
    transporter->StopAllRoutines();
    transporter->Reinitialize();
    EXPECT_EQ(transporter->m_CurrentPathIndex, 0);
    EXPECT_EQ(visual->localRotation(), transporter->m_InitialVisualRot);
    EXPECT_FALSE(transporter->IsMoving());
}

TEST_F(PlayerTransporterTest, RidesAGeneratedLevelFromArenaToArena)
{
    // Three arenas at random headings, as the level run controller drives the carrier: put on
    // path point 0, then one move per finished arena.
    Random::InitState(99);
    LevelGenerator* generator = scene().CreateGameObject("Level Generator")->AddComponent<LevelGenerator>();
    generator->m_AngleMinMax = {-40.0f, 40.0f};
    LevelGenerator::ChunkList chunks;
    for (const char* name : {"FightChunk1", "RunnerChunk", "FightChunk2"})
    {
        const GameObject* prefab = ShippedContent().FindPrefab(name);
        ASSERT_TRUE(prefab) << name;
        chunks.push_back(prefab->GetComponent<LevelDesignChunk>());
    }
    generator->GenerateLevel(chunks);
    ASSERT_EQ(generator->GetPath().size(), 6u);
    Transform* first = generator->GetPointInPath(0);
    carrierObject->transform()->SetPositionAndRotation(first->position(), first->rotation());
    transporter->m_Path = &generator->GetPath();
    transporter->m_MoveSpeed = 12.0f;
    transporter->m_RotateDuration = 0.4f;

    for (int arena = 1; arena <= 3; ++arena)
    {
        SCOPED_TRACE(testing::Message() << "to arena " << arena);
        const int frames = MoveAndWait(3000, 0.5f);
        ASSERT_LT(frames, 3000);
        EXPECT_EQ(arrivals, arena);
        EXPECT_EQ(transporter->CurrentArenaIndex(), arena);
        // Where the next arena's shooter stands (after the last arena: its step base's centre).
        Transform* stop = generator->GetPointInPath(arena < 3 ? 2 * arena : 5);
        EXPECT_LT(glm::distance(carrierObject->transform()->position(), stop->position()), 12.0f / 60.0f + 1e-3f);
        EXPECT_LT(Angle(carrierObject->transform()->rotation(), stop->rotation()), 1e-2f);
        EXPECT_EQ(visual->localRotation(), transporter->m_InitialVisualRot);
    }
}
