// Choosing a level: the band of the player level, the draw of one chunk per category without
// repeats, the weighted ingredient pick, and the order a chunk gives its effectors.
#include "LevelFixture.h"

#include "engine/math/Random.h"
#include "game/interactables/Effector.h"
#include "game/level/ChunkCategory.h"
#include "game/level/ChunkSequence.h"
#include "game/level/LevelDatas.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelIngredientExtension.h"

#include <gtest/gtest.h>

#include <set>

using leveltest::Band;

class LevelSelectionTest : public leveltest::LevelTest
{
protected:
    // Builds a small web of content by name: every chunk stands on the platform "Short",
    // categories list chunks, sequences list categories, and the level data list sequences per
    // band. It is all handed over in one Load, so each name has to match a file pushed here.
    void SetUp() override
    {
        LevelTest::SetUp();
        std::vector<engine::ContentFile> files{leveltest::PlatformFile("Short", 10)};
        for (const char* name : {"Low", "High", "Third", "X", "Y", "Z"})
            files.push_back(leveltest::ChunkFile(name, "Short"));
        // Low, High and Third each get a category and a sequence of their own holding just that
        // chunk. The draw is then forced, and the name of the chunk drawn tells which band was
        // used.
        for (const char* name : {"Low", "High", "Third"})
        {
            files.push_back(leveltest::CategoryFile(std::string("Cat") + name, {name}));
            files.push_back(leveltest::SequenceFile(std::string("Seq") + name, {std::string("Cat") + name}));
        }
        // A band is its first level, the level it ends before, and its sequences. An end of -1
        // leaves the band open at the top, so level 500 still falls in the second band.
        files.push_back(leveltest::LevelDatasFile("TwoBands", {Band{0, 5, {"SeqLow"}}, Band{5, -1, {"SeqHigh"}}}));
        // Levels 5 and 6 lie between two bands, and 0, 1 and everything from 12 up lie outside
        // them all. The middle band has its own chunk so that a hit on it cannot be mistaken for
        // the fallback to the last band.
        files.push_back(leveltest::LevelDatasFile("Gapped", {Band{2, 5, {"SeqLow"}}, Band{7, 9, {"SeqThird"}},
                                                             Band{9, 12, {"SeqHigh"}}}));
        files.push_back(leveltest::CategoryFile("XY", {"X", "Y"}));
        files.push_back(leveltest::CategoryFile("XZ", {"X", "Z"}));
        files.push_back(leveltest::CategoryFile("X", {"X"}));
        // The same category twice makes both draws compete for the same two chunks, which is what
        // puts the rule against repeats to the test.
        files.push_back(leveltest::SequenceFile("Shared", {"XY", "XY"}));
        // Two draws from a category of one chunk: here a repeat cannot be avoided.
        files.push_back(leveltest::SequenceFile("Single", {"X", "X"}));
        Load(files);
    }

    // Gives the name of the single chunk drawn for the level. Any other count comes back as text
    // such as "(2 chunks)", so a wrong count shows up as a readable mismatch instead of indexing
    // an empty list. The name passed in must be that of a loaded LevelDatas.
    std::string Pick(const char* datas, int32_t level)
    {
        const auto chunks = m_Content.Find<LevelDatas>(datas)->GetChunksFromSequence(level, nullptr);
        return chunks.size() == 1 ? chunks[0]->GetObjectName() : "(" + std::to_string(chunks.size()) + " chunks)";
    }
};

TEST_F(LevelSelectionTest, TheFirstBandHoldingTheLevelIsUsedAndTheLastWhenNoneDoes)
{
    struct Case
    {
        const char* datas;
        int32_t level;
        const char* chunk;
    };
    const Case cases[] = {
        {"TwoBands", 0, "Low"},  {"TwoBands", 4, "Low"},  {"TwoBands", 5, "High"},  {"TwoBands", 500, "High"},
        {"TwoBands", -3, "High"}, // below every band: the last band
        {"Gapped", 4, "Low"},    {"Gapped", 5, "High"},  // the end of a band is outside it; 5 is in no band
        {"Gapped", 8, "Third"},  {"Gapped", 12, "High"}, {"Gapped", 0, "High"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pick(c.datas, c.level), c.chunk) << c.datas << " at level " << c.level;
}

// The avoided chunk is the category's only one, so already the first draw finds nothing left and
// has to fall back on the full category. The sequence must still give one chunk per category, two
// in all, and not a shorter list.
TEST_F(LevelSelectionTest, ACategoryLeftWithNothingStillGivesOneOfItsChunks)
{
    const ChunkSequence* single = m_Content.Find<ChunkSequence>("Single");
    const LevelGenerator::ChunkList avoid{Chunk("X")};
    const auto chunks = single->GetRandomChunks(&avoid);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].Get(), Chunk("X"));
    EXPECT_EQ(chunks[1].Get(), Chunk("X")) << "a repeat when the category has nothing else";
}

// Without a list to avoid, the second draw leaves out what the first one took: if X comes first,
// only Y remains in XY.
TEST_F(LevelSelectionTest, ALevelNeverRepeatsAChunkWhileAnotherRemains)
{
    const ChunkSequence* shared = m_Content.Find<ChunkSequence>("Shared");
    // Collects the chunks that came first. A draw that always began with the same chunk would pass
    // the check against repeats, but would leave one name here instead of two.
    std::set<std::string> firsts;
    for (int draw = 0; draw < 40; ++draw)
    {
        const auto chunks = shared->GetRandomChunks(nullptr);
        ASSERT_EQ(chunks.size(), 2u);
        EXPECT_NE(chunks[0].Get(), chunks[1].Get()) << "draw " << draw;
        firsts.insert(chunks[0]->GetObjectName());
    }
    EXPECT_EQ(firsts.size(), 2u) << "either chunk can come first";

    // Avoiding Y leaves X for the first category and nothing but a refill for the second.
    const LevelGenerator::ChunkList avoid{Chunk("Y")};
    // Only the first chunk is fixed. The second comes from the refilled category, so no particular
    // one is expected.
    const auto chunks = shared->GetRandomChunks(&avoid);
    EXPECT_EQ(chunks[0].Get(), Chunk("X"));
}

TEST(LevelIngredientExtension, PicksByWeightAmongTheUnlockedAndAnswersNoneForAnEmptyArray)
{
    // A stand-alone ingredient with a fixed unlock level, weight and switch, so each of the three
    // conditions for being picked can be set on its own.
    struct Pickable : StarterKit::ILevelIngredient
    {
        StarterKit::LevelIngredientData data;
        bool enabled = true;
        Pickable(int32_t unlock, float weight, bool on = true) : data{unlock, weight}, enabled(on) {}
        StarterKit::LevelIngredientData Ingredient() const override { return data; }
        bool Enabled() const override { return enabled; }
    };
    // A fixed seed makes the weighted draws below the same on every run.
    engine::Random::InitState(7);
    using StarterKit::LevelIngredientExtension;
    std::vector<StarterKit::ILevelIngredient*> none;
    EXPECT_EQ(LevelIngredientExtension::GetIngredientIndex(none, 5), -1);
    EXPECT_EQ(LevelIngredientExtension::GetIngredient(none, 5), nullptr);

    Pickable locked(9, 0.0f), zero(0, 0.0f), off(0, 3.0f, false), heavy(0, 1.0f), late(20, 5.0f);
    // At level 1 the first entry is still locked until 9 and the second is unlocked, yet index 0
    // is expected: with a total weight of 0 there is nothing to draw by.
    std::vector<StarterKit::ILevelIngredient*> weightless{&locked, &zero};
    EXPECT_EQ(LevelIngredientExtension::GetIngredientIndex(weightless, 1), 0) << "every weight 0: the first, eligible or not";
    // Both entries have a weight above 0, but one is switched off and the other unlocks at 20, so
    // at level 1 neither may count. The answer is still index 0, not the -1 kept for an empty
    // array.
    std::vector<StarterKit::ILevelIngredient*> ineligible{&off, &late};
    EXPECT_EQ(LevelIngredientExtension::GetIngredientIndex(ineligible, 1), 0) << "none eligible: index 0";
    // At level 3 only the third entry is enabled, unlocked and weighted. Its weight of 1 is the
    // whole total, so all 20 draws must land on it; counting the disabled 3 or the locked 5 would
    // let others through.
    std::vector<StarterKit::ILevelIngredient*> mixed{&locked, &off, &heavy, &late};
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(LevelIngredientExtension::GetIngredient(mixed, 3), &heavy) << "the only eligible weight";
}

// The effectors are listed with z 5, 1, 3, 3 and must come out as 1, 3, 3, 5. At3 and Also3 differ
// only in x, 0 against 2, so sorting by full distance or with an unstable sort could break the
// expected order.
TEST_F(LevelSelectionTest, InitNumbersTheEffectorsNearestFirst)
{
    Load({leveltest::PlatformFile("Short", 10),
          leveltest::ChunkFile("Gates", "Short",
                               R"(, {"name": "At5", "transform": {"position": [0, 0, 5]}, "components": [{"type": "BoxCollider", "id": "e5_box", "isTrigger": true}, {"type": "Effector", "id": "e5", "m_EffectCollider": {"component": "e5_box"}}]},
                                  {"name": "At1", "transform": {"position": [0, 0, 1]}, "components": [{"type": "BoxCollider", "id": "e1_box", "isTrigger": true}, {"type": "Effector", "id": "e1", "m_EffectCollider": {"component": "e1_box"}}]},
                                  {"name": "At3", "transform": {"position": [0, 0, 3]}, "components": [{"type": "BoxCollider", "id": "e3_box", "isTrigger": true}, {"type": "Effector", "id": "e3", "m_EffectCollider": {"component": "e3_box"}}]},
                                  {"name": "Also3", "transform": {"position": [2, 0, 3]}, "components": [{"type": "BoxCollider", "id": "f3_box", "isTrigger": true}, {"type": "Effector", "id": "f3", "m_EffectCollider": {"component": "f3_box"}}]})",
                               R"(, "m_Effectors": [{"component": "e5"}, {"component": "e1"}, {"component": "e3"}, {"component": "f3"}])")});
    LevelDesignChunk* chunk = engine::Instantiate(Chunk("Gates"));
    chunk->Init();
    ASSERT_EQ(chunk->m_Effectors.size(), 4u);
    const char* order[] = {"At1", "At3", "Also3", "At5"};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(chunk->m_Effectors[i]->GetObjectName(), order[i]) << "equal z keep their authored order";
        // The index follows the sorted position from 0, so it has to be given after sorting; At5
        // is listed first but ends with index 3.
        EXPECT_EQ(chunk->m_Effectors[i]->m_Index, static_cast<int32_t>(i));
    }
}
