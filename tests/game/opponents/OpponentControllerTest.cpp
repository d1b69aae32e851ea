// The enemy side of a level: gathering the spawners, activating a chunk, counting its defeats,
// the completion, and that no wave outlives the chunk it was sent in.
#include "OpponentFixture.h"

using namespace engine;

class OpponentControllerTest : public OpponentFixture
{
protected:
    // A chunk of three towers of different priorities, 10 units apart, 20 ahead.
    GameObject* FightChunk(const char* name = "Chunk")
    {
        // The order of the calls below fixes the indices used throughout: 0 is the low-priority
        // tower at x -10, 1 the medium one at 0, and 2 the high one at 10. PendingUnits counts by
        // the same order, and the distance between towers lets a test tell from x who sent a unit.
        GameObject* chunk = Chunk(name);
        Spawner(chunk, {-10, 0, 20}, ESpawnPriority::LOW);
        Spawner(chunk, {0, 0, 20}, ESpawnPriority::MEDIUM);
        Spawner(chunk, {10, 0, 20}, ESpawnPriority::HIGH);
        return chunk;
    }
    // Frames until a wave of the current chunk is being sent.
    void UntilSending() { ASSERT_TRUE(FramesUntil([&] { return Brain().SendingWaves() > 0; })); }
};

// Six spawners exist but only three are expected, as those under the inactive chunk are passed
// over. Gathering does not start them; that is left to ActivateSpawners.
TEST_F(OpponentControllerTest, InitializeGathersTheLevelsActiveSpawnersAndHandsThemTheEnemyCrowd)
{
    GameObject* first = FightChunk("First");
    GameObject* hidden = FightChunk("Hidden");
    hidden->SetActive(false);
    controller->InitializeOpponents(LevelRoot());
    ASSERT_EQ(controller->Opponents().size(), 3u);
    for (const Ref<Opponent>& opponent : controller->Opponents())
    {
        EXPECT_EQ(opponent->GetCrowdController(), enemies);
        EXPECT_EQ(opponent->gameObject()->transform()->parent(), first->transform());
        EXPECT_FALSE(opponent->IsActive()) << "spawners wait for their chunk";
    }
}

TEST_F(OpponentControllerTest, DestroyingEverySpawnerCompletesTheChunkOnceAndStopsTheWaves)
{
    GameObject* chunk = FightChunk();
    controller->InitializeOpponents(LevelRoot());
    // Taken after initialising and before the chunk starts, so it counts what runs without a wave.
    // Returning to this number shows that the wave's routine has ended.
    const int idle = RunningRoutines();
    int completions = 0;
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [&] { ++completions; });
    // The towers are broken only once a wave is under way; otherwise the test would not show that
    // a wave is cut short by the win.
    UntilSending();
    EXPECT_EQ(completions, 0);

    // Kept from before the towers break, so that the broken ones can still be hit afterwards.
    const std::vector<Opponent*> spawners = SpawnersOf(chunk);
    Break(spawners[0]);
    Break(spawners[1]);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(controller->IsActive());
    Break(spawners[2]);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(controller->IsActive()) << "the brain stops with the chunk";
    EXPECT_EQ(RunningRoutines(), idle) << "the wave being sent ends with the chunk";

    // Nothing more: no hit counts again, and no wave is sent after the chunk was won.
    for (Opponent* spawner : spawners)
        spawner->AttackableComponent()->TakeDamage(5);
    // Twenty seconds at 16 frames each would be time for several more waves, so an unchanged count
    // means that none was started.
    const int enemyUnits = enemies->CurrentUnitCount();
    Frames(16 * 20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(enemies->CurrentUnitCount(), enemyUnits);
    EXPECT_EQ(RunningRoutines(), idle);
}

// Activates ten chunks one after the other on the same controller. A routine left behind by each
// would add up, which a test with a single chunk could miss.
TEST_F(OpponentControllerTest, TenArenasLeaveNoMoreRoutinesThanOneArenaNeeds)
{
    // Slow passes, so each chunk is won while its wave still holds units to send.
    waves[0]->m_ShotSpeed = 1.0f;
    std::vector<GameObject*> chunks;
    for (int i = 0; i < 10; ++i)
        chunks.push_back(FightChunk());
    controller->InitializeOpponents(LevelRoot());
    const int idle = RunningRoutines();
    int completions = 0;
    // The highest number of routines above the idle count, measured in each chunk while its wave
    // is being sent.
    int busiest = 0;
    for (GameObject* chunk : chunks)
    {
        controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [&] { ++completions; });
        UntilSending();
        // Half a second is less than the 1 s between passes, so the wave is still waiting with
        // units to send when the towers break.
        Frames(8);
        busiest = std::max(busiest, RunningRoutines() - idle);
        for (Opponent* spawner : SpawnersOf(chunk))
            Break(spawner);
        Frames(16);
    }
    EXPECT_EQ(completions, 10);
    EXPECT_EQ(busiest, 1) << "one wave at a time in a chunk";
    EXPECT_EQ(RunningRoutines(), idle) << "every chunk's waves ended with it";
}

// The broken tower is still in the list passed in, so activation itself has to leave it out, both
// from the waves and from the number of defeats needed.
TEST_F(OpponentControllerTest, ASpawnerBrokenBeforeItsChunkStartsIsNotCountedAndSendsNothing)
{
    GameObject* chunk = FightChunk();
    controller->InitializeOpponents(LevelRoot());
    const std::vector<Opponent*> spawners = SpawnersOf(chunk);
    Break(spawners[0]); // a crowd reached it early
    int completions = 0;
    controller->ActivateSpawners(spawners, nullptr, [&] { ++completions; });
    EXPECT_FALSE(spawners[0]->IsActive());
    int nearBroken = 0;
    // The limit of -5 lies between the broken tower at -10 and its neighbour at 0, so only units
    // from the broken one count. The handler is added before the wave starts, because the first
    // pass sends at once.
    enemies->onUnitSpawn.Add([&](Unit* unit) { nearBroken += unit->transform()->position().x < -5.0f ? 1 : 0; });
    UntilSending();
    ASSERT_TRUE(FramesUntil([&] { return Brain().SendingWaves() == 0; }));
    EXPECT_EQ(nearBroken, 0);
    // Without this, a wave that sent nothing at all would also pass the check above.
    EXPECT_GT(enemies->CurrentUnitCount(), 0);

    Break(spawners[1]);
    EXPECT_EQ(completions, 0);
    Break(spawners[2]);
    EXPECT_EQ(completions, 1) << "the two that stood were all there was to defeat";
}

TEST_F(OpponentControllerTest, AChunkWhoseSpawnersAreAllBrokenIsWonAtOnce)
{
    GameObject* chunk = FightChunk();
    controller->InitializeOpponents(LevelRoot());
    const std::vector<Opponent*> spawners = SpawnersOf(chunk); // as the chunk gathered them
    for (Opponent* spawner : spawners)
        Break(spawner);
    int completions = 0;
    // No frame runs before the check, so the completion is called from inside ActivateSpawners.
    // Whatever the callback uses must be ready before this call.
    controller->ActivateSpawners(spawners, nullptr, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(controller->IsActive());
}

// An empty list is not the same as a list of broken towers: with nothing to defeat, the completion
// never comes from here, and no wave is sent either.
TEST_F(OpponentControllerTest, AChunkWithoutSpawnersIsNeverWonByTheOpponents)
{
    GameObject* runner = Chunk("Runner");
    controller->InitializeOpponents(LevelRoot());
    int completions = 0;
    controller->ActivateSpawners(SpawnersOf(runner), nullptr, [&] { ++completions; });
    Frames(16 * 10);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(enemies->CurrentUnitCount(), 0);
}

TEST_F(OpponentControllerTest, DisablingAChunkStopsItsSpawnersAndTheWavesInFlight)
{
    GameObject* chunk = FightChunk();
    controller->InitializeOpponents(LevelRoot());
    const int idle = RunningRoutines();
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});
    UntilSending();
    // Stops the chunk without winning it: the towers still stand but go inactive, and the routine
    // of the wave must end at once, not at its next pass.
    controller->DisableSpawners(SpawnersOf(chunk));
    EXPECT_FALSE(controller->IsActive());
    EXPECT_EQ(RunningRoutines(), idle);
    for (Opponent* spawner : SpawnersOf(chunk))
        EXPECT_FALSE(spawner->IsActive());
    const int enemyUnits = enemies->CurrentUnitCount();
    Frames(16 * 20);
    EXPECT_EQ(enemies->CurrentUnitCount(), enemyUnits);
}

// Both ways of starting over are tried with a wave in flight, as its routine would otherwise go on
// sending into the next level.
TEST_F(OpponentControllerTest, ReinitialisingForTheNextLevelEndsTheWavesOfTheLast)
{
    GameObject* chunk = FightChunk();
    controller->InitializeOpponents(LevelRoot());
    const int idle = RunningRoutines();
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});
    UntilSending();
    controller->InitializeOpponents(LevelRoot());
    EXPECT_EQ(RunningRoutines(), idle);
    // After the second initialising the same chunk can be started again, so nothing from the first
    // run may block it.
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});
    UntilSending();
    // Goes further than initialising again: besides ending the wave it also lets go of the
    // gathered spawners.
    controller->Reinitialize();
    EXPECT_EQ(RunningRoutines(), idle);
    EXPECT_TRUE(controller->Opponents().empty());
}

// Units assigned to a broken tower stay pending for good. A wave that waited for all pending units
// to reach 0 would never end, so it must look only at the towers still standing.
TEST_F(OpponentControllerTest, AWaveEndsWhenOnlyBrokenSpawnersStillHoldItsUnits)
{
    GameObject* chunk = FightChunk();
    controller->InitializeOpponents(LevelRoot());
    const int idle = RunningRoutines();
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [] {});
    UntilSending();
    const std::vector<Opponent*> spawners = SpawnersOf(chunk);
    Break(spawners[2]); // the high-priority one, holding the largest share
    // Makes sure the tower broke with units left; had it sent its whole share already, the rest
    // would prove nothing.
    ASSERT_GT(Brain().PendingUnits(2), 0);
    ASSERT_TRUE(FramesUntil([&] { return Brain().SendingWaves() == 0; }, 16 * 30))
        << "the others send their share, then the wave ends";
    EXPECT_EQ(Brain().PendingUnits(0) + Brain().PendingUnits(1), 0);
    EXPECT_GT(Brain().PendingUnits(2), 0) << "a broken spawner's share is never sent";
    EXPECT_TRUE(controller->IsActive()) << "two spawners still stand";
    EXPECT_EQ(RunningRoutines(), idle);
}

// A tower with a maximum life of -1 takes part like any other but can never be defeated. It still
// counts towards the number needed, so breaking the mortal one does not win the chunk.
TEST_F(OpponentControllerTest, AChunkWithASpawnerWithoutLifeIsNeverWonByDefeats)
{
    GameObject* chunk = Chunk();
    Opponent* mortal = Spawner(chunk, {-8, 0, 20}, ESpawnPriority::LOW);
    Opponent* invulnerable = Spawner(chunk, {8, 0, 20}, ESpawnPriority::LOW, -1);
    controller->InitializeOpponents(LevelRoot());
    int completions = 0;
    int hitsReported = 0;
    // Counts the reported hits, to show that damage still reaches a tower that cannot lose life.
    invulnerable->m_OnTakenDamage.Add([&] { ++hitsReported; });
    controller->ActivateSpawners(SpawnersOf(chunk), nullptr, [&] { ++completions; });
    EXPECT_TRUE(invulnerable->IsActive()) << "a spawner without life stands from the start";

    Break(mortal);
    // Five attempts, since a single one would not show whether repeated hits wear the tower down.
    for (int i = 0; i < 5; ++i)
        Break(invulnerable);
    EXPECT_EQ(hitsReported, 5) << "every hit is still reported";
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(invulnerable->gameObject()->activeSelf());
    EXPECT_TRUE(controller->IsActive()) << "the fight goes on";
    int sentByIt = 0;
    // The towers stand at -8 and 8, so units beyond 4 come from the one that cannot be broken. The
    // handler has to be in place before the wait, as a wave sends its first units in the frame it
    // starts.
    enemies->onUnitSpawn.Add([&](Unit* unit) { sentByIt += unit->transform()->position().x > 4.0f ? 1 : 0; });
    UntilSending();
    EXPECT_GT(sentByIt, 0) << "and it keeps sending its share";
}
