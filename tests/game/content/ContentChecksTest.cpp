/*
 * Runs the asset loader over the shipped content folder and over small JSON files held in memory,
 * and compares the faults it returns. The shipped content must load with no faults and give the
 * designed upgrade prices. Each broken file must give exactly one fault, checked by its JSON
 * pointer and by a fragment of its message. The broken cases cover bad values, counts outside
 * their range and a scene component that lacks a required reference. Each test loads into a
 * database of its own, so no assets carry over between them.
 */
#include "engine/assets/Assets.h"
#include "engine/render/Palette.h"
#include "game/economy/DMIncrementalData.h"
#include "game/economy/IncrementalData.h"
#include "game/foundation/PoolDatas.h"

#include <gtest/gtest.h>

using IncrementalFramework::IncrementalData;

namespace
{
TEST(ShippedContent, LoadsWithoutFaultsAndPricesAsDesigned)
{
    // The palette first, as a game start reads it, so that materials' palette colours are checked.
    std::string paletteError;
    EXPECT_TRUE(engine::Palette::Load("content/palette.txt", paletteError)) << paletteError;
    engine::AssetDatabase content;
    const engine::ContentFaults faults = content.LoadFolder("content");
    // Each fault becomes a failure of its own without ending the test, so one run lists everything
    // wrong in the content.
    for (const engine::ContentFault& fault : faults)
        ADD_FAILURE() << fault.ToString();
    // The palette is process-wide, so it is emptied once loading has used it.
    engine::Palette::Clear();

    for (const char* name : {"ChargeSpeed", "MaxUnits", "Reward", "GiantPower"})
    {
        // A missing asset ends the test here, which is why later lines may dereference these
        // lookups.
        const IncrementalData* upgrade = content.Find<IncrementalData>(name);
        ASSERT_NE(upgrade, nullptr) << name;
        EXPECT_EQ(upgrade->Key(), name) << "the asset's name is its key";
    }
    // Looked up as the derived type but held as its base, so the prices below are read through the
    // IncrementalData interface.
    const IncrementalData* reward = content.Find<IncrementalFramework::DMIncrementalData>("Reward");
    ASSERT_NE(reward, nullptr);
    // Indexed by step, starting at 0: step 0 costs 400 and step 3 costs 1777. Retuning the shipped
    // prices means updating these numbers as well.
    const int32_t rewardPrices[] = {400, 1000, 1573, 1777};
    for (int32_t step = 0; step < 4; ++step)
        EXPECT_EQ(reward->GetPriceAtStep(step), rewardPrices[step]) << "step " << step;
    EXPECT_EQ(content.Find<IncrementalData>("ChargeSpeed")->GetPriceAtStep(10), 2484);
}

// One faulty asset: its whole JSON text, the exact pointer expected in the fault, and a fragment
// that the message must contain.
struct BrokenAsset
{
    const char* json;
    const char* pointer;
    const char* problem;
};

class BrokenAssets : public ::testing::TestWithParam<BrokenAsset>
{
};

TEST_P(BrokenAssets, AreRefusedWithWhereAndWhat)
{
    engine::AssetDatabase content;
    const engine::ContentFaults faults = content.LoadFiles({{"assets/Broken.json", GetParam().json}});
    // Stops before faults[0] is read from an empty list, and fails if one mistake is reported
    // twice.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults[0].ToString());
    EXPECT_EQ(faults[0].file, "assets/Broken.json");
    EXPECT_EQ(faults[0].pointer, GetParam().pointer);
    EXPECT_NE(faults[0].problem.find(GetParam().problem), std::string::npos) << faults[0].ToString();
}

// Each asset carries a single mistake, in keeping with the one fault expected. For a list the
// pointer goes down to the element: in [10, -1] the bad price is at index 1, hence
// /m_FixedPrices/1.
INSTANTIATE_TEST_SUITE_P(
    Checks, BrokenAssets,
    ::testing::Values(BrokenAsset{R"({"type": "PoolDatas", "m_Size": 4})", "/m_Prefab", "a pool without a prefab"},
                      BrokenAsset{R"({"type": "IncrementalData", "m_Key": ""})", "/m_Key", "an upgrade without a key"},
                      BrokenAsset{R"({"type": "IncrementalData", "m_BasePrice": -5})", "/m_BasePrice",
                                  "a negative base price (-5)"},
                      BrokenAsset{R"({"type": "IncrementalData", "m_PriceMultiplier": 0})", "/m_PriceMultiplier",
                                  "a price multiplier that is not a positive number"},
                      BrokenAsset{R"({"type": "DMIncrementalData", "m_FixedPrices": [10, -1]})", "/m_FixedPrices/1",
                                  "a negative price"},
                      BrokenAsset{R"({"type": "EvolutiveIncrementalData", "m_EvolutionEndStep": -2})",
                                  "/m_EvolutionEndStep", "a negative end step"},
                      BrokenAsset{R"({"type": "CurrencyData", "m_BaseAmount": -1})", "/m_BaseAmount",
                                  "a negative starting amount"}));

// A count or size the game allocates or loops over is bounded where content sets it: a pool of
// 100,000,000 copies would hang the game start or abort it out of memory.
TEST(BrokenAssets, CountsOutsideTheirRangeAreRefusedWithReadableBounds)
{
    // The pool sizes are tried on both sides of the range: 0 is just below the minimum of 1.
    // 4294967295 is the largest unsigned 32-bit value and would turn into -1 if narrowed to a
    // signed one, so the check has to see the number as it was written.
    const struct
    {
        const char* json;
        const char* pointer;
        const char* expected;
    } cases[] = {
        {R"({"type": "PoolDatas", "m_Prefab": {"prefab": "Unit"}, "m_Size": 100000000})", "/m_Size",
         "a whole number from 1 to 20,000"},
        {R"({"type": "PoolDatas", "m_Prefab": {"prefab": "Unit"}, "m_Size": 4294967295})", "/m_Size",
         "a whole number from 1 to 20,000"},
        {R"({"type": "PoolDatas", "m_Prefab": {"prefab": "Unit"}, "m_Size": 0})", "/m_Size", "from 1 to 20,000"},
        {R"({"type": "IncrementalData", "m_MaxStep": 2000000000})", "/m_MaxStep", "from -1,000,000 to 1,000,000"},
        {R"({"type": "IncrementalData", "m_PriceMultiplier": 1e30})", "/m_PriceMultiplier", "a number from -100 to 100"},
        {R"({"type": "DMIncrementalData", "m_FixedPrices": [10, 2000000000]})", "/m_FixedPrices/1", "to 1,000,000,000"},
        {R"({"type": "PublisherSettings", "m_InterstitialFreeLevels": 2000000000})", "/m_InterstitialFreeLevels",
         "from -1,000,000 to 1,000,000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        engine::AssetDatabase content;
        // The Unit prefab is loaded along with the asset so that the pool's reference resolves and
        // the range stays the one fault.
        const engine::ContentFaults faults =
            content.LoadFiles({{"prefabs/Unit.json", R"({"root": {}})"}, {"assets/Broken.json", c.json}});
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults[0].ToString());
        EXPECT_EQ(faults[0].pointer, c.pointer);
        // The fault keeps what is wrong apart from what would be accepted, so the bounds are
        // looked for in expected and not in problem.
        EXPECT_NE(faults[0].problem.find("out of range"), std::string::npos) << faults[0].ToString();
        EXPECT_NE(faults[0].expected.find(c.expected), std::string::npos) << faults[0].ToString();
    }
}

// The loader component is given without its m_DefaultGameMode. The fault still points at that
// absent field, which tells a content author where to add it.
TEST(BrokenScenes, ALoaderWithoutAGameModeIsRefused)
{
    engine::AssetDatabase content;
    const engine::ContentFaults faults = content.LoadFiles(
        {{"scenes/Main.json", R"({"objects": [{"name": "Loader", "components": [{"type": "OOTBGameModeLoader"}]}]})"}});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, "scenes/Main.json");
    EXPECT_EQ(faults[0].pointer, "/objects/0/components/0/m_DefaultGameMode");
    EXPECT_NE(faults[0].problem.find("a game-mode loader without a game mode"), std::string::npos);
}
} // namespace
