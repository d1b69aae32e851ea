// The generator: the layout of arenas along the level path, reuse of records and platforms, the
// arenas of a shorter level, the memory of recent chunks and the sinking of a finished arena.
#include "LevelFixture.h"

#include "engine/math/Math.h"
#include "game/interactables/MoveOnSpline.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDatas.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/Platform.h"
#include "game/level/StepBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace engine;
using leveltest::Band;

namespace
{
// Used both for distances in world units and for headings in degrees.
constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_LT(Distance(a, b), kEps) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                    << b.y << ", " << b.z << ")";
}

// The heading about the vertical axis in degrees: 0 along +z and positive towards +x, so a forward
// of (1, 0, 0) gives 90. The result jumps at ±180, which the ±30 used here never comes near.
float Heading(const Transform* t)
{
    const Vector3 f = t->forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}
} // namespace

class LevelGeneratorTest : public leveltest::LevelTest
{
protected:
    // Five chunks A..E on walkway "Short" (10 long) and "Other" (6 long) for F; one sequence per
    // length: levels 0 → 4 arenas, 1 → 5 arenas, 2 → 3 arenas, 3 → 5 arenas on "Other".
    void SetUp() override
    {
        LevelTest::SetUp();
        // Every category holds a single chunk, so the pick has one possible outcome and the tests
        // can name the chunks they expect. Only "F" stands on "Other", which makes level 3 the one
        // that needs different walkways.
        Load({leveltest::PlatformFile("Short", 10), leveltest::PlatformFile("Other", 6),
              leveltest::ChunkFile("A", "Short"), leveltest::ChunkFile("B", "Short"), leveltest::ChunkFile("C", "Short"),
              leveltest::ChunkFile("D", "Short"), leveltest::ChunkFile("E", "Short"), leveltest::ChunkFile("F", "Other"),
              leveltest::CategoryFile("CatA", {"A"}), leveltest::CategoryFile("CatB", {"B"}),
              leveltest::CategoryFile("CatC", {"C"}), leveltest::CategoryFile("CatD", {"D"}),
              leveltest::CategoryFile("CatE", {"E"}), leveltest::CategoryFile("CatF", {"F"}),
              leveltest::SequenceFile("Four", {"CatA", "CatB", "CatC", "CatD"}),
              leveltest::SequenceFile("Five", {"CatA", "CatB", "CatC", "CatD", "CatE"}),
              leveltest::SequenceFile("Three", {"CatA", "CatB", "CatC"}),
              leveltest::SequenceFile("FiveOther", {"CatF", "CatF", "CatF", "CatF", "CatF"}),
              leveltest::LevelDatasFile("Levels", {Band{0, 1, {"Four"}}, Band{1, 2, {"Five"}}, Band{2, 3, {"Three"}},
                                                   Band{3, -1, {"FiveOther"}}})});
    }
};

TEST_F(LevelGeneratorTest, ArenasFollowEachOtherAlongThePathWithTheirOwnHeadings)
{
    // An offset other than zero, so that leaving it out on either side of a step base would show.
    LevelGenerator* generator = MakeGenerator("Levels", 2.0f);
    generator->m_AngleMinMax = {-30.0f, 30.0f};
    Transform* start = scene().CreateGameObject("Start")->transform();
    // Away from the origin, so a generator that ignored the start point would fail.
    start->SetPosition({3, 0, -4});
    generator->m_StartPositionTr = start;

    generator->GenerateLevel(0);
    ASSERT_EQ(generator->ChunkCount(), 4);
    const LevelGenerator::Path& path = generator->GetPath();
    ASSERT_EQ(path.size(), 8u);

    std::set<int> headings;
    // With a heading of 0 the first walkway runs from z = -4 to its end at z = 6, and its step
    // base lies at z = 8. The second walkway then starts 2 units from (3, 0, 8), in whatever
    // direction it has drawn.
    for (int32_t i = 0; i < 4; ++i)
    {
        const LevelChunk* record = generator->GetLevelChunk(i);
        const Transform* platform = record->Platform->transform();
        const Transform* stepBase = record->StepBase->transform();
        // Point 2i is the player's spot, 2i + 1 the step base's centre.
        EXPECT_EQ(path[2 * i].Get(), record->Platform->GetPlayerPosition()) << "arena " << i;
        EXPECT_EQ(path[2 * i + 1].Get(), stepBase) << "arena " << i;
        if (i == 0)
        {
            ExpectNear(platform->position(), {3, 0, -4}, "the first walkway starts at the start point");
            EXPECT_NEAR(Heading(platform), 0.0f, kEps);
        }
        else
        {
            // The gap is measured along the new walkway's heading, not the previous one's, so the
            // path bends at the centre of the step base.
            const Vector3 previousCentre = generator->GetLevelChunk(i - 1)->StepBase->transform()->position();
            ExpectNear(platform->position(), previousCentre + platform->forward() * 2.0f,
                       "a walkway starts 2 units from the previous step base, in its own heading");
            // The limits hold for the heading in the world: turns do not add up from arena to
            // arena, and the fourth walkway is still within 30 degrees of +z.
            EXPECT_GE(Heading(platform), -30.0f - kEps);
            EXPECT_LE(Heading(platform), 30.0f + kEps);
            // Stored in whole hundredths of a degree, so 12.34 becomes 1234 and float noise
            // doesn't make equal headings look different.
            headings.insert(static_cast<int>(std::lround(Heading(platform) * 100.0f)));
        }
        // The step base lies 2 units beyond the walkway's end, facing the walkway's way.
        ExpectNear(stepBase->position(), record->Platform->GetEndTr()->position() + platform->forward() * 2.0f,
                   "step base beyond the end");
        EXPECT_NEAR(Heading(stepBase), Heading(platform), kEps);
        // The content sits on the platform.
        ExpectNear(record->LDChunk->transform()->position(), platform->position(), "content on its platform");
    }
    EXPECT_EQ(headings.size(), 3u) << "each later arena draws its own heading";
    EXPECT_EQ(BuiltNames(*generator), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The eight points have indices 0 to 7; an index just outside either end gives null.
    EXPECT_EQ(generator->GetPointInPath(-1), nullptr);
    EXPECT_EQ(generator->GetPointInPath(8), nullptr);
    // From index 6 to the end leaves points 6 and 7, the two of the last arena.
    EXPECT_EQ(generator->GetPathFromIndex(6).size(), 2u);
}

// Builds five arenas, then three, then five again on one generator, to show what a record keeps
// while its arena isn't needed.
TEST_F(LevelGeneratorTest, AShorterLevelCountsItsOwnArenasAndHidesTheRecordsBeyond)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    // Taken before the first build: whoever holds the path by reference must see each new level in
    // the same object.
    const LevelGenerator::Path* pathObject = &generator->GetPath();
    generator->GenerateLevel(1);
    ASSERT_EQ(generator->ChunkCount(), 5);
    // Kept to compare addresses later and never dereferenced, so a replaced platform would fail
    // the comparison and nothing worse.
    std::vector<Platform*> platforms;
    for (int32_t i = 0; i < 5; ++i)
        platforms.push_back(generator->GetLevelChunk(i)->Platform.Get());
    Frame();

    generator->GenerateLevel(2);
    EXPECT_EQ(generator->ChunkCount(), 3) << "the level just built has 3 arenas";
    // `RecordCount` tells how many records exist and `ChunkCount` how many the current level uses.
    // `GetLevelChunk` still returns the ones beyond the level, as the loop below needs.
    EXPECT_EQ(generator->RecordCount(), 5);
    EXPECT_EQ(generator->GetPath().size(), 6u);
    EXPECT_EQ(&generator->GetPath(), pathObject) << "the same path list, refilled";
    for (int32_t i = 0; i < 5; ++i)
    {
        const LevelChunk* record = generator->GetLevelChunk(i);
        EXPECT_EQ(record->Platform.Get(), platforms[static_cast<std::size_t>(i)]) << "record " << i << " keeps its walkway";
        EXPECT_EQ(record->Platform->gameObject()->activeInHierarchy(), i < 3) << "record " << i;
        EXPECT_EQ(record->StepBase->gameObject()->activeInHierarchy(), i < 3) << "record " << i;
        // A record beyond the level gives up its content but keeps its walkway and step base,
        // which are just inactive.
        EXPECT_EQ(static_cast<bool>(record->LDChunk), i < 3) << "record " << i;
    }
    Frame();

    // Growing back to five shows records 3 and 4 again with the platforms they had after the first
    // build.
    generator->GenerateLevel(1);
    EXPECT_EQ(generator->ChunkCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(generator->GetLevelChunk(i)->Platform.Get(), platforms[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(generator->GetLevelChunk(i)->Platform->gameObject()->activeInHierarchy()) << "record " << i;
    }
}

TEST_F(LevelGeneratorTest, AnotherPlatformTemplateReplacesTheWalkwayAndItsStepBase)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    generator->GenerateLevel(1);
    // A `Ref` rather than a raw pointer, because it turns false once the platform is destroyed;
    // the last check depends on that.
    const Ref<Platform> old = generator->GetLevelChunk(0)->Platform;
    Frame();

    generator->GenerateLevel(3); // every arena on "Other"
    LevelChunk* record = generator->GetLevelChunk(0);
    // The frame hasn't ended yet, so the old walkway still exists and can be asked; being inactive
    // keeps it from standing among the new arenas until then.
    EXPECT_FALSE(old->gameObject()->activeInHierarchy()) << "the old walkway is out of play at once";
    ASSERT_TRUE(record->Platform);
    EXPECT_NE(record->Platform.Get(), old.Get());
    // The step base comes with its platform, so a record that kept the old one would point at an
    // object about to be destroyed.
    EXPECT_EQ(record->StepBase.Get(), record->Platform->GetStepBase());
    // The record remembers the template its platform was made from; it must now be the one chunk
    // "F" names.
    EXPECT_EQ(record->m_PlatformPrefab.Get(), Chunk("F")->m_PlatformPrefab.Get());
    Frame();
    EXPECT_FALSE(old) << "and destroyed at the end of the frame";
}

TEST_F(LevelGeneratorTest, TheOldContentIsOutOfPlayAsSoonAsTheNextLevelIsBuilt)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    generator->GenerateLevel(0);
    // Rebuilding the same level keeps the walkways but not the content: each build makes fresh
    // copies, even of the same chunks.
    const Ref<LevelDesignChunk> old = generator->GetLevelChunk(0)->LDChunk;
    generator->GenerateLevel(0); // in the same frame: the old copy is not freed yet
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->gameObject()->activeInHierarchy());
    std::vector<LevelDesignChunk*> live;
    scene().FindObjectsOfType(live);
    // Both levels' copies exist at this point, four of each, so a count of 8 would mean that the
    // old ones were still active.
    EXPECT_EQ(live.size(), 4u) << "only the new level's content is active";
    Frame();
    EXPECT_FALSE(old);
}

TEST_F(LevelGeneratorTest, ShowingAnArenaAgainClosesItsBoundary)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    generator->GenerateLevel(0);
    StepBase* stepBase = generator->GetLevelChunk(1)->StepBase.Get();
    // Opens the boundary, the state in which a played arena is left behind.
    stepBase->EnableColliders(false);
    EXPECT_FALSE(stepBase->m_CollidersParent->activeSelf());
    // The same level uses the same platform template, so the step base is reused and `stepBase`
    // stays valid. With no new object to start from, the build itself has to turn the colliders'
    // parent on again.
    generator->GenerateLevel(0);
    EXPECT_TRUE(stepBase->m_CollidersParent->activeSelf());
}

TEST_F(LevelGeneratorTest, DebugChunksBuildNormalAndListLevelsAlike)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    generator->m_UseDebugChunks = true;
    generator->m_DebugChunks = {Chunk("E"), Chunk("D")};
    // Level 1 would have five arenas, but the debug list decides both which chunks are built and
    // how many: two here.
    generator->GenerateLevel(1);
    EXPECT_EQ(BuiltNames(*generator), (std::vector<std::string>{"E", "D"}));
    // The caller's list of three gives way to the debug chunks as well.
    generator->GenerateLevel(LevelGenerator::ChunkList{Chunk("A"), Chunk("B"), Chunk("C")});
    EXPECT_EQ(BuiltNames(*generator), (std::vector<std::string>{"E", "D"}));
}

TEST_F(LevelGeneratorTest, TheListOverloadNeitherUsesNorUpdatesTheMemory)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    // "C" before "A" shows that the list's own order is kept.
    generator->GenerateLevel(LevelGenerator::ChunkList{Chunk("C"), Chunk("A")});
    EXPECT_EQ(BuiltNames(*generator), (std::vector<std::string>{"C", "A"}));
    // Null and not merely empty: building from a list doesn't even create the memory.
    EXPECT_EQ(generator->LastSpawnedChunks(), nullptr);
}

TEST_F(LevelGeneratorTest, HideChunkSinksTheContentOverTheDurationThenHidesIt)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    generator->m_HideOffset = 2.0f;
    generator->m_HideDuration = 0.5f;
    generator->GenerateLevel(0);
    LevelChunk* record = generator->GetLevelChunk(1);
    Transform* content = record->LDChunk->transform();
    // Positions are taken after the build and before the sinking, as the reference for everything
    // that must or must not move.
    const Vector3 start = content->position();
    const Vector3 platformAt = record->Platform->transform()->position();
    const Vector3 stepBaseAt = record->StepBase->transform()->position();

    generator->HideChunk(1);
    // Frames of 0.1 s: t = 0, 0.1, 0.2, 0.3, 0.4 move it; at t = 0.5 it is hidden where it is.
    float lowest = start.y;
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame(0.1f);
        ASSERT_TRUE(content->gameObject()->activeSelf()) << "frame " << frame;
        EXPECT_LT(content->position().y, lowest) << "it keeps sinking";
        lowest = content->position().y;
        // The drop is in proportion to the time passed: after the first frame 2 * 0.1 / 0.5 = 0.4
        // units, after the fourth 1.6.
        EXPECT_NEAR(content->position().y, start.y - 2.0f * (0.1f * static_cast<float>(frame + 1) / 0.5f), 1e-3f);
    }
    Frame(0.1f);
    EXPECT_FALSE(content->gameObject()->activeSelf()) << "hidden once the time is up";
    // The last frame hides the content without a final step, so it need not reach the full 2
    // units; the check only sets a lower bound.
    EXPECT_GE(content->position().y, start.y - 2.0f) << "lowered by at most the offset";
    EXPECT_NEAR(content->position().x, start.x, kEps);
    ExpectNear(record->Platform->transform()->position(), platformAt, "the platform stays");
    ExpectNear(record->StepBase->transform()->position(), stepBaseAt, "the step base stays");
    EXPECT_TRUE(record->Platform->gameObject()->activeSelf());
    EXPECT_TRUE(generator->GetLevelChunk(0)->LDChunk->gameObject()->activeSelf()) << "other arenas are untouched";
}

TEST_F(LevelGeneratorTest, HideChunkStopsTheArenasMovingHazards)
{
    // Begins with a comma because it is added after the chunk's "Content" child. The hazard is a
    // kinematic body on a spline from x = -2 to x = 2.
    const std::string hazard = R"(, {"name": "Hazard", "children": [
        {"name": "Path", "components": [{"type": "Spline", "id": "spline", "m_Points": [[-2, 0, 0], [2, 0, 0]]}]},
        {"name": "Swinger", "components": [{"type": "Rigidbody", "id": "body", "isKinematic": true, "useGravity": false},
            {"type": "MoveOnSpline", "m_Rigid": {"component": "body"}, "m_Path": {"component": "spline"}}]}]})";
    // Adds to what `SetUp` loaded. No level data names "Swing", so the level is built from a list.
    Load({leveltest::PlatformFile("Short", 10), leveltest::ChunkFile("Swing", "Short", hazard)});
    LevelGenerator* generator = MakeGenerator();
    // The same template twice gives two separate copies, so stopping one hazard can be told apart
    // from stopping every hazard made from that template.
    generator->GenerateLevel(LevelGenerator::ChunkList{Chunk("Swing"), Chunk("Swing")});
    auto hazardOf = [&](int32_t arena) {
        return generator->GetLevelChunk(arena)->LDChunk->GetComponentInChildren<MoveOnSpline>();
    };
    // Hazards move as soon as the level is built, before any frame has run. Without this check the
    // one after `HideChunk` could pass on a hazard that never started.
    ASSERT_TRUE(hazardOf(0)->IsMoving());
    generator->HideChunk(0);
    EXPECT_FALSE(hazardOf(0)->IsMoving());
    EXPECT_TRUE(hazardOf(1)->IsMoving()) << "the next arena's hazards keep moving";
}

TEST_F(LevelGeneratorTest, ABuildDuringTheSinkingEndsItQuietly)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    generator->GenerateLevel(0);
    generator->HideChunk(0);
    Frame(0.1f);
    // The build comes while the content is part of the way down. Arena 0 keeps its record but gets
    // new content, so a sinking that went on and looked its content up through the record would
    // lower and hide the new copy.
    generator->GenerateLevel(0);
    // The extra frames give a leftover sinking time to show itself, or to touch the old content
    // that has been freed meanwhile.
    for (int frame = 0; frame < 10; ++frame)
        Frame(0.1f);
    EXPECT_TRUE(generator->GetLevelChunk(0)->LDChunk->gameObject()->activeSelf()) << "the new content is not sunk";
}

// ---- the memory of recent chunks -------------------------------------------------------------

class LevelMemoryTest : public leveltest::LevelTest
{
protected:
    // 24 chunks in one category; levels 0 and 1 have 7 arenas, every later one 5.
    void SetUp() override
    {
        LevelTest::SetUp();
        std::vector<engine::ContentFile> files{leveltest::PlatformFile("Short", 10)};
        std::vector<std::string> names;
        // 24 is the sum of the levels built below, 7 + 7 + 5 + 5, so four levels without a repeat
        // use up every chunk exactly once.
        for (int i = 0; i < 24; ++i)
        {
            names.push_back("M" + std::to_string(i));
            files.push_back(leveltest::ChunkFile(names.back(), "Short"));
        }
        files.push_back(leveltest::CategoryFile("All", names));
        // The category is named seven times, once per arena, so every arena picks from all 24
        // chunks and only the memory keeps them apart.
        files.push_back(leveltest::SequenceFile("Seven", std::vector<std::string>(7, "All")));
        files.push_back(leveltest::SequenceFile("FiveArenas", std::vector<std::string>(5, "All")));
        files.push_back(leveltest::LevelDatasFile("Levels", {Band{0, 2, {"Seven"}}, Band{2, -1, {"FiveArenas"}}}));
        Load(files);
    }
};

TEST_F(LevelMemoryTest, TheMemoryIsEmptiedOnlyOnceItHasReachedItsSizeBeforeALevelIsAdded)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    // The arithmetic of this test rests on this default; with another size the memory would be
    // emptied at another level.
    ASSERT_EQ(generator->m_MaxLastSpawnedChunksCount, 15);
    // Holds every name built so far. `insert` reports false for a name already there, so a repeat
    // is caught within a level as well as between levels.
    std::set<std::string> seen;
    for (int32_t level : {0, 1})
    {
        generator->GenerateLevel(level);
        for (const std::string& name : BuiltNames(*generator))
            EXPECT_TRUE(seen.insert(name).second) << name << " repeats a remembered chunk";
        Frame();
    }
    // 7 + 7 = 14, one short of the limit.
    ASSERT_EQ(generator->LastSpawnedChunks()->size(), 14u);

    generator->GenerateLevel(2); // 14 < 15: not emptied, so the memory runs past its size
    for (const std::string& name : BuiltNames(*generator))
        EXPECT_TRUE(seen.insert(name).second) << name;
    // The size is compared before the level's chunks are added and the list isn't cut afterwards,
    // so it may exceed 15 by nearly a whole level: 14 + 5 = 19.
    EXPECT_EQ(generator->LastSpawnedChunks()->size(), 19u);
    Frame();

    // The next level avoids all 19, so it is made of the 5 chunks never built; then the memory is
    // emptied before those 5 are added.
    generator->GenerateLevel(3);
    const std::vector<std::string> last = BuiltNames(*generator);
    for (const std::string& name : last)
        EXPECT_TRUE(seen.insert(name).second) << name;
    // The 19 earlier names and these 5 make up the whole category, so no chunk was left out and
    // none came twice.
    EXPECT_EQ(seen.size(), 24u);
    // 19 has reached the limit of 15, so the old entries went and this level's 5 remain. Had they
    // been added before the emptying, the memory would hold none of them.
    ASSERT_EQ(generator->LastSpawnedChunks()->size(), 5u);
    for (std::size_t i = 0; i < last.size(); ++i)
        EXPECT_EQ((*generator->LastSpawnedChunks())[i]->GetObjectName(), last[i]) << "in level order";
}

// With avoidance off a level may repeat chunks, so this looks at the memory alone and not at the
// names built.
TEST_F(LevelMemoryTest, WithoutAvoidanceThereIsNoMemory)
{
    LevelGenerator* generator = MakeGenerator("Levels");
    generator->m_AvoidSameChunks = false;
    generator->GenerateLevel(0);
    // Code that reads the memory must be ready for null, here after a normal build by level number
    // and not just after one from a list.
    EXPECT_EQ(generator->LastSpawnedChunks(), nullptr);
}
