// Kill milestones: the cumulative milestone table, what a registration stores and flags, the
// bonus chunks drawn, and milestone data that could never be reached refused at load.
#include "game/GameTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/crowd/CrowdPrefabFactory.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/PersistentObjectiveManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace
{
class MilestonesTest : public gametest::SceneTest
{
protected:
    // Makes a manager with the given milestone gaps. They are distances, not totals: {50, 100}
    // puts milestones at 50 and 150, and the increment then repeats without end.
    PersistentObjectiveManager* Manager(std::vector<int32_t> gaps, int32_t increment = 1000)
    {
        auto* m = scene().CreateGameObject("Objectives")->AddComponent<PersistentObjectiveManager>();
        m->m_MileStones = std::move(gaps);
        m->m_DefaultMilestoneIncrement = increment;
        return m;
    }
};

TEST_F(MilestonesTest, MilestonesAreCumulativeGapsThenTheDefaultIncrement)
{
    struct Case
    {
        std::vector<int32_t> gaps;
        int32_t killCount;
        // The first milestone strictly above the kill count, so 50 kills already answer 150. For
        // -1 the answer is 0, the sum before any gap is added. Only at the top of 32 bits can the
        // answer equal the count.
        int32_t next;
    };
    // For 5000 kills the listed gaps end at 150, and five more steps of 1000 give 5150, the first
    // value above 5000. With no gaps, INT_MAX - 5 would need 2147484000, which does not fit in 32
    // bits, so INT_MAX is expected.
    const std::vector<Case> cases = {
        // [50, 100] then 1000: 50, 150, 1150, 2150, …
        {{50, 100}, 0, 50},
        {{50, 100}, 49, 50},
        {{50, 100}, 50, 150},
        {{50, 100}, 149, 150},
        {{50, 100}, 150, 1150},
        {{50, 100}, 1149, 1150},
        {{50, 100}, 1150, 2150},
        {{50, 100}, 5000, 5150},
        {{50, 100}, -1, 0},
        // No listed gaps: 1000, 2000, 3000, …
        {{}, 0, 1000},
        {{}, 999, 1000},
        {{}, 1000, 2000},
        {{}, 2500, 3000},
        // Near the top of 32 bits the answer saturates instead of wrapping.
        {{}, INT_MAX - 5, INT_MAX},
        {{}, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
    {
        // The case's own manager is asked, not Instance(), because the managers of earlier cases
        // are not destroyed in between.
        PersistentObjectiveManager* m = Manager(c.gaps);
        EXPECT_EQ(m->GetNextMilestone(c.killCount), c.next)
            << c.gaps.size() << " listed gaps, kill count " << c.killCount;
    }
}

// A registration compares the new total with the milestone that was next before the kills were
// added, then writes the flag either way. From 40, ten kills reach 50 and set it; five more give
// 55, short of 150, and clear it. That clearing is how a won bonus level uses up its flag.
TEST_F(MilestonesTest, ARegistrationThatReachesTheNextMilestoneFlagsOneBonusLevel)
{
    struct Step
    {
        int32_t kills;   // registered by a won level
        int32_t stored;  // "KillCount" afterwards
        bool flag;       // "BonusLevel" afterwards
        int32_t next;    // the next milestone afterwards
    };
    struct Case
    {
        const char* name;
        int32_t startTotal;
        // Steps run in order on one manager and one store, so each starts from the total the step
        // before it left.
        std::vector<Step> steps;
    };
    // Milestones 50, 150, 1150, 2150, …
    const std::vector<Case> cases = {
        {"reaching 50, then the bonus level won", 40, {{10, 50, true, 150}, {5, 55, false, 150}}},
        {"jumping over 50 and 150 flags once", 40, {{200, 240, true, 1150}, {10, 250, false, 1150}}},
        {"short of the milestone", 0, {{49, 49, false, 50}, {1, 50, true, 150}}},
        {"the bonus level itself reaching the next", 140, {{10, 150, true, 1150}, {1000, 1150, true, 2150}}},
        {"no kills", 0, {{0, 0, false, 50}}},
        {"a total at the top of 32 bits saturates", INT_MAX - 3, {{10, INT_MAX, true, INT_MAX}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The store outlives each manager, so a flag or total from the previous case would leak
        // into this one. It has to be emptied before the starting total is written.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(PersistentObjectiveManager::KILL_COUNT_KEY, c.startTotal);
        PersistentObjectiveManager* m = Manager({50, 100});
        for (const Step& s : c.steps)
        {
            m->RegisterKillsAndCheckMilestone(s.kills);
            // The total is written through the key constant but read back by its literal name.
            // Renaming the stored key would make players lose their count, and this check fails if
            // that happens.
            EXPECT_EQ(PlayerPrefs::GetInt("KillCount"), s.stored) << "after " << s.kills << " kills";
            EXPECT_EQ(PlayerPrefs::GetInt("BonusLevel"), s.flag ? 1 : 0) << "after " << s.kills << " kills";
            EXPECT_EQ(m->BonusLevelFlag(), s.flag);
            EXPECT_EQ(m->GetTotalKillCount(), s.stored);
            // Without an argument the next milestone is worked out from the stored total, so it
            // moves on by itself: after 240 kills it is 1150, with 50 and 150 both behind.
            EXPECT_EQ(m->GetNextMilestone(), s.next);
        }
    }
}

// Neither the total nor the flag may be cached in the manager, since both have to survive its
// destruction.
TEST_F(MilestonesTest, TheStoredValuesAreReadEachTimeAndALostBonusLevelKeepsTheFlag)
{
    PersistentObjectiveManager* m = Manager({50});
    EXPECT_EQ(m->GetTotalKillCount(), 0) << "absent: 0";
    EXPECT_FALSE(m->BonusLevelFlag());
    m->RegisterKillsAndCheckMilestone(60);
    EXPECT_TRUE(m->BonusLevelFlag());
    // A lost level registers nothing: the next level is a bonus level again. Another manager (a
    // restart) reads the same store.
    Destroy(m->gameObject());
    // Runs a frame between the destruction and the new manager, as Instance() has to name the new
    // one below.
    Frame();
    PersistentObjectiveManager* restarted = Manager({50});
    EXPECT_TRUE(restarted->BonusLevelFlag());
    EXPECT_EQ(restarted->GetTotalKillCount(), 60);
    EXPECT_EQ(PersistentObjectiveManager::Instance(), restarted);
}

// Each draw picks from the whole list, so the same chunk may come up more than once in one bonus
// level.
TEST_F(MilestonesTest, BonusChunksAreDrawnIndependentlyFromTheList)
{
    Random::InitState(3);
    PersistentObjectiveManager* m = Manager({50});
    auto* a = scene().CreateGameObject("BonusA")->AddComponent<LevelDesignChunk>();
    auto* b = scene().CreateGameObject("BonusB")->AddComponent<LevelDesignChunk>();
    m->m_BonusLevelChunks = {a, b};
    // Three draws from two chunks force at least one repeat each time. A draw without replacement
    // could not fill the list.
    m->m_BonusLevelChunkCount = 3;
    std::map<LevelDesignChunk*, int> drawn;
    for (int i = 0; i < 200; ++i)
    {
        const auto chunks = m->GetBonusLevelDesignChunks();
        ASSERT_EQ(chunks.size(), 3u);
        for (const Ref<LevelDesignChunk>& c : chunks)
            ++drawn[c.Get()];
    }
    // Exactly two keys also means that no null reference was drawn, as that would count as a
    // third.
    EXPECT_EQ(drawn.size(), 2u);
    // Of 600 draws about 300 should be the first chunk. The margin accepts 258 to 342, a bit over
    // three standard deviations, so an even draw fits while a clear bias does not.
    EXPECT_NEAR(drawn[a] / 600.0, 0.5, 0.07);
    // The count is still 3, but an empty list must give an empty result and not three null
    // entries.
    m->m_BonusLevelChunks.clear();
    EXPECT_TRUE(m->GetBonusLevelDesignChunks().empty()) << "nothing to draw from";
}

// A gap of 0 or less would stop the sum of gaps from growing past the kill count, so such data is
// refused when loaded. Each case breaks one rule and expects one fault at the field that caused
// it.
TEST(MilestonesContent, MilestonesThatCouldNeverBeReachedAreRefusedWithWhereAndWhat)
{
    const struct
    {
        const char* fields;
        // Points at the smallest part at fault: a bad gap is named by its index in the array, so
        // the 0 in [50, 0, 100] is "/1", while an empty list is named as a whole.
        const char* pointer;
        const char* problem;
    } cases[] = {
        {R"("m_MileStones": [50, 0, 100])", "/root/components/0/m_MileStones/1", "a milestone gap of 0"},
        {R"("m_MileStones": [-5])", "/root/components/0/m_MileStones/0", "a milestone gap of -5"},
        {R"("m_DefaultMilestoneIncrement": 0)", "/root/components/0/m_DefaultMilestoneIncrement",
         "a default milestone gap of 0"},
        {R"("m_BonusLevelChunkCount": 2, "m_BonusLevelChunks": [])", "/root/components/0/m_BonusLevelChunks",
         "no bonus chunks to draw the 2 bonus arenas from"},
        {R"("m_BonusLevelDuration": 0, "m_BonusLevelChunkCount": 0)", "/root/components/0/m_BonusLevelDuration",
         "a bonus level of 0 s"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.problem);
        // A new database for each case keeps the faults and assets of one from reaching the next.
        AssetDatabase db;
        // No bonus arenas unless the case says so: the default of 1 would need a chunk to draw.
        const std::string fields = std::string(c.fields).find("m_BonusLevelChunkCount") == std::string::npos
                                       ? std::string(R"("m_BonusLevelChunkCount": 0, )") + c.fields
                                       : std::string(c.fields);
        const std::string prefab =
            std::string(R"({"root": {"components": [{"type": "PersistentObjectiveManager", )") + fields + "}]}}";
        const ContentFaults faults = db.LoadFiles({{"prefabs/Objectives.json", prefab}});
        // Exactly one fault is required, so the rest of the prefab has to be valid. The message
        // checks for an empty list first, because back() on one is undefined.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.back().ToString());
        EXPECT_EQ(faults[0].file, "prefabs/Objectives.json");
        EXPECT_EQ(faults[0].pointer, c.pointer);
        // File and pointer must match exactly, but the problem only has to contain the expected
        // words, so the text around them may change.
        EXPECT_NE(faults[0].problem.find(c.problem), std::string::npos) << faults[0].ToString();
    }
}
} // namespace

namespace
{
// Checks the real content instead of values made up for the test, so tuning the milestones, the
// bonus duration or the number of bonus chunks means changing the numbers here too.
TEST_F(MilestonesTest, TheShippedMilestonesComeEarlyThenEveryFourThousandKills)
{
    AssetDatabase content;
    // Reports every fault and carries on, so one run lists them all. The path is relative: the
    // test must run from a directory where "content" can be found.
    for (const ContentFault& fault : CrowdPrefabFactory::LoadContent(content, "content"))
        ADD_FAILURE() << fault.ToString();
    const GameObject* prefab = content.FindPrefab("KillMilestones");
    ASSERT_NE(prefab, nullptr);
    Instantiate(prefab);
    PersistentObjectiveManager* m = PersistentObjectiveManager::Instance();
    ASSERT_NE(m, nullptr);
    // 300, 1500, 3500, then every 4000.
    const std::vector<std::pair<int32_t, int32_t>> next = {{0, 300}, {300, 1500}, {1499, 1500}, {1500, 3500},
                                                           {3500, 7500}, {11499, 11500}};
    // The totals come from gaps of 300, 1200 and 2000, then 4000 each: 3500 + 4000 = 7500, and the
    // next is 11500, which 11499 kills just miss.
    for (const auto& [kills, milestone] : next)
        EXPECT_EQ(m->GetNextMilestone(kills), milestone) << kills << " kills";
    EXPECT_EQ(m->BonusLevelDuration(), 30);
    const auto chunks = m->GetBonusLevelDesignChunks();
    ASSERT_EQ(chunks.size(), 1u);
    ASSERT_NE(chunks[0].Get(), nullptr);
    // The draw hands out the chunk on the prefab itself, not a copy, so comparing addresses is
    // enough. It is random, hence any of the three prefabs is accepted.
    const GameObject* drawn = chunks[0]->gameObject();
    EXPECT_TRUE(drawn == content.FindPrefab("BonusChunk") || drawn == content.FindPrefab("BonusChunk2") ||
                drawn == content.FindPrefab("BonusChunk3"))
        << "one of the bonus chunks' templates";
}
} // namespace
