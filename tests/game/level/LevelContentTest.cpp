// The level's content: the shipped bands build a level each, and level data the generator could
// not use is refused when content loads, with the file, the JSON pointer and what is wrong.
#include "LevelFixture.h"

#include "engine/render/Palette.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDatas.h"
#include "game/level/LevelDesignChunk.h"

#include <gtest/gtest.h>

namespace
{
// One row of the table below: `file` is the single bad file, and the other fields say which fault
// loading it must report.
struct Refusal
{
    // Also the source of the test's name, so two rows must still differ once their spaces have
    // become underscores.
    const char* what;
    engine::ContentFile file;
    const char* pointer;
    // Looked for anywhere in the fault's text, so a row may give just the part of the message that
    // matters to it.
    const char* problem;
};

class LevelDataRefusals : public ::testing::TestWithParam<Refusal>
{
};

// Each row gets a database of its own, so a fault or a template from one row can't reach the next.
TEST_P(LevelDataRefusals, AreRefusedWithWhereAndWhat)
{
    const Refusal& r = GetParam();
    engine::AssetDatabase content;
    // The first four files are sound and refer to each other: "Seq" names "Cat", "Cat" names "A"
    // and "A" names "Short". A bad row can therefore name "Seq" without a broken reference adding
    // a second fault.
    const engine::ContentFaults faults = content.LoadFiles(
        {leveltest::PlatformFile("Short", 10), leveltest::ChunkFile("A", "Short"), leveltest::CategoryFile("Cat", {"A"}),
         leveltest::SequenceFile("Seq", {"Cat"}), r.file});
    // Exactly one fault: a row whose JSON breaks a second rule fails here. The message looks at
    // `faults[0]` only when there is one, and the ASSERT ends the test before the lines below
    // index an empty list.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults[0].ToString());
    EXPECT_EQ(faults[0].file, r.file.path);
    EXPECT_EQ(faults[0].pointer, r.pointer);
    EXPECT_NE(faults[0].problem.find(r.problem), std::string::npos) << faults[0].ToString();
}

// Each row leaves out or spoils one thing and keeps the rest valid. The pointer counts from zero:
// the second row's first band is good, so its fault is at /m_Sequences/1. The band with the null
// sequence gives no level limits, and the platform without a step base has no start marker either;
// neither omission counts as a fault, or the row would report two.
INSTANTIATE_TEST_SUITE_P(
    Checks, LevelDataRefusals,
    ::testing::Values(
        Refusal{"no bands", {"assets/L.json", R"({"type": "LevelDatas", "m_Sequences": []})"}, "/m_Sequences",
                "level data without bands"},
        Refusal{"a band without chunk sequences",
                {"assets/L.json",
                 R"({"type": "LevelDatas", "m_Sequences": [{"m_MinLevel": 0, "m_MaxLevel": 3, "m_ChunksSequences": [{"asset": "Seq"}]},
                                                            {"m_MinLevel": 3, "m_MaxLevel": -1, "m_ChunksSequences": []}]})"},
                "/m_Sequences/1/m_ChunksSequences", "a band without chunk sequences"},
        Refusal{"a band holding no level",
                {"assets/L.json",
                 R"({"type": "LevelDatas", "m_Sequences": [{"m_MinLevel": 4, "m_MaxLevel": 4, "m_ChunksSequences": [{"asset": "Seq"}]}]})"},
                "/m_Sequences/0/m_MaxLevel", "a band [4, 4) that holds no level"},
        Refusal{"a missing chunk sequence",
                {"assets/L.json",
                 R"({"type": "LevelDatas", "m_Sequences": [{"m_ChunksSequences": [{"asset": "Seq"}, null]}]})"},
                "/m_Sequences/0/m_ChunksSequences/1", "a missing chunk sequence"},
        Refusal{"an empty category", {"assets/Empty.json", R"({"type": "ChunkCategory", "m_Chunks": []})"}, "/m_Chunks",
                "a category without chunks"},
        Refusal{"a sequence without categories", {"assets/S.json", R"({"type": "ChunkSequence", "m_Categories": []})"},
                "/m_Categories", "a chunk sequence without categories (a level without arenas)"},
        Refusal{"a chunk without a platform",
                {"prefabs/Bare.json", R"({"root": {"name": "Bare", "components": [{"type": "LevelDesignChunk"}]}})"},
                "/root/components/0/m_PlatformPrefab", "a chunk without a platform"},
        Refusal{"a platform without a step base",
                {"prefabs/Flat.json",
                 R"({"root": {"name": "Flat", "components": [{"type": "Platform", "m_EndTr": {"object": "e"}, "m_PlayerPosition": {"object": "e"}}],
                               "children": [{"id": "e", "name": "End"}]}})"},
                "/root/components/0/m_StepBase", "a platform without a step base"},
        Refusal{"debug chunks switched on without any",
                {"scenes/G.json",
                 R"({"objects": [{"name": "Gen", "components": [{"type": "LevelGenerator", "m_UseDebugChunks": true}]}]})"},
                "/objects/0/components/0/m_DebugChunks", "debug chunks switched on without debug chunks"},
        Refusal{"a generator without level data",
                {"scenes/G.json", R"({"objects": [{"name": "Gen", "components": [{"type": "LevelGenerator"}]}]})"},
                "/objects/0/components/0/m_LevelDatas", "a level generator without level data"}),
    [](const ::testing::TestParamInfo<Refusal>& param) {
        // GoogleTest takes only letters, digits and underscores in these names, so "no bands"
        // becomes "no_bands".
        std::string name;
        // The cast matters because `isalnum` is undefined for a negative `char`.
        for (const char* c = param.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

class ShippedLevels : public leveltest::LevelTest
{
};

// Runs on the real content folder, found relative to the working directory, so editing the shipped
// bands or their sequences means editing the tables below.
TEST_F(ShippedLevels, EveryBandBuildsALevelOfItsLength)
{
    std::string error;
    ASSERT_TRUE(engine::Palette::Load("content/palette.txt", error)) << error;
    // Faults are added as non-fatal failures: all of them are listed, and the test still reaches
    // the `Clear` below.
    for (const engine::ContentFault& fault : m_Content.LoadFolder("content"))
        ADD_FAILURE() << fault.ToString();
    // The palette is reached through static calls and not through the fixture, so it is emptied
    // here rather than left loaded for the tests that follow.
    engine::Palette::Clear();
    const LevelDatas* datas = m_Content.Find<LevelDatas>("LevelDatas");
    ASSERT_NE(datas, nullptr);
    ASSERT_EQ(datas->m_Sequences.size(), 5u);
    // Each band includes its first number and excludes its second, and starts where the one before
    // it ends, so no level falls between two. The -1 leaves the last band open, which is why level
    // 120 builds.
    const std::pair<int, int> bands[] = {{0, 1}, {1, 3}, {3, 10}, {10, 30}, {30, -1}};
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(datas->m_Sequences[i].m_MinLevel, bands[i].first);
        EXPECT_EQ(datas->m_Sequences[i].m_MaxLevel, bands[i].second);
    }
    LevelGenerator* generator = MakeGenerator("LevelDatas", 7.0f);
    generator->m_AngleMinMax = {-30.0f, 30.0f};
    // Pairs of a level and its arena count, chosen at the edges of the bands: 3 and 9 are the
    // first and last level of [3, 10). The closing {1, 3} goes back from four arenas to three on
    // the same generator.
    const std::pair<int32_t, int32_t> levels[] = {{0, 2}, {1, 3}, {2, 3}, {3, 4}, {9, 4}, {10, 4}, {29, 4}, {30, 4}, {120, 4}, {1, 3}};
    for (auto [level, arenas] : levels)
    {
        generator->GenerateLevel(level);
        EXPECT_EQ(generator->ChunkCount(), arenas) << "level " << level;
        // Two points per arena, so three arenas give six.
        EXPECT_EQ(generator->GetPath().size(), static_cast<std::size_t>(2 * arenas));
        // Counts the runner chunks among the arenas just built: none below level 3, exactly one
        // from there on.
        int runners = 0;
        for (int32_t i = 0; i < arenas; ++i)
            runners += generator->GetLevelChunk(i)->LDChunk->m_IsRunnerChunk ? 1 : 0;
        EXPECT_EQ(runners, level >= 3 ? 1 : 0) << "level " << level;
        Frame();
    }
}
} // namespace
