/*
 * Checks how the economy assets turn a step into a price or a value, and how purchases move the
 * shared currency. The price and value tests call the assets directly. The fixture tests go
 * through PlayerPrefs, where both the currency and each asset's step are stored, and through the
 * change listeners. A purchase runs from the affordability check to the payment and then to the
 * step, and listeners are told after each of the last two. Results too large for an int32 are
 * expected to clamp, and a clamped price must not become affordable.
 */
#include "game/GameTestSupport.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/DMIncrementalData.h"
#include "game/economy/EvolutiveIncrementalData.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"
#include "game/economy/MinMaxValueBasedOnRequirement.h"

#include <limits>

using namespace IncrementalFramework;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace
{
// Gives each test a content database whose starting amount is 100, and records each currency
// change as a pair of the new amount and the difference.
class EconomyTest : public gametest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The starting amount comes from the content's CurrencyData resource.
        ASSERT_TRUE(m_Content.LoadFiles({{"assets/CurrencyData.json", R"({"type": "CurrencyData", "m_BaseAmount": 100})"}})
                        .empty());
        // Resources keeps using this database until TearDown sets it back to null, which has to
        // happen before m_Content is destroyed.
        engine::Resources::Use(&m_Content);
        m_Id = IncrementalCurrency::onCurrencyChanged.Add(
            [this](int32_t current, int32_t difference) { m_Changes.push_back({current, difference}); });
    }
    void TearDown() override
    {
        // The listener captures this fixture, while the event is static and outlives it. Left
        // registered, it would write into a destroyed m_Changes during a later test.
        IncrementalCurrency::onCurrencyChanged.Remove(m_Id);
        engine::Resources::Use(nullptr);
        SceneTest::TearDown();
    }

    // Returns the loaded asset itself, so a test can change the starting amount after loading. The
    // dereference relies on SetUp having loaded the file without faults.
    CurrencyData& Currency() { return *m_Content.Find<CurrencyData>("CurrencyData"); }

    engine::AssetDatabase m_Content;
    std::vector<std::pair<int32_t, int32_t>> m_Changes;
    engine::ReceiverId m_Id = 0;
};

TEST(IncrementalPrices, DefaultValuesGrowGeometricallyInSinglePrecision)
{
    IncrementalData data;
    // The price is 100 × 1.07^step with the fraction dropped, not rounded: step 3 gives 122.50 and
    // reads 122, step 10 gives 196.7 and reads 196.
    const std::pair<int32_t, int32_t> prices[] = {{0, 100}, {1, 107}, {2, 114}, {3, 122}, {10, 196}};
    for (auto [step, price] : prices)
        EXPECT_EQ(data.GetPriceAtStep(step), price) << "step " << step;
}

TEST(IncrementalPrices, TheDecayingMultiplierStopsAtItsFloor)
{
    DMIncrementalData data;
    const int32_t expected[] = {100, 107, 115, 124, 134};
    for (int32_t step = 0; step < 5; ++step)
        EXPECT_EQ(data.GetPriceAtStep(step), expected[step]) << "step " << step;

    // The table covers steps 0 and 1 only. Step 2 lies past its end and costs the same 115 as it
    // did without a table, so fixed prices replace entries of the formula without shifting it.
    data.m_FixedPrices = {10, 20};
    EXPECT_EQ(data.GetPriceAtStep(0), 10);
    EXPECT_EQ(data.GetPriceAtStep(1), 20);
    EXPECT_EQ(data.GetPriceAtStep(2), 115) << "computed from the base price, not from the table";
}

TEST(IncrementalPrices, PricesThatOutgrowInt32SaturateInsteadOfWrapping)
{
    // 100 × 1.07^400 is about 5.7 × 10^13. Converting a float that large to int32 is undefined in
    // C++, so the limit has to be applied before the conversion.
    IncrementalData data;
    DMIncrementalData decaying;
    EXPECT_EQ(data.GetPriceAtStep(400), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(decaying.GetPriceAtStep(100'000), std::numeric_limits<int32_t>::max());
}

TEST_F(EconomyTest, APricePastTheIntegerLimitStaysUnbuyableEvenWithTheCurrencyAtTheLimit)
{
    IncrementalData steep;
    steep.m_Key = "Steep";
    PlayerPrefs::SetInt("Steep", 400); // the next purchase is step 401: 100 × 1.07^400 is far past 2^31
    // Price and currency now both read 2147483647, so a plain "currency >= price" would allow the
    // purchase. A price at the limit has to be refused in its own right.
    IncrementalCurrency::SetCurrency(std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(steep.IsNextStepBuyable());
    engine::LogCapture log;
    steep.Buy();
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(steep.GetCurrentStep(), 400);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Cannot buy next step"));
}

TEST(EvolutiveValues, FollowTheCurveThenGrowLinearly)
{
    EvolutiveIncrementalData plain;
    plain.m_BaseValue = 2.0f;
    plain.m_ValueIncrementationPerStep = 0.5f;
    for (int32_t step : {0, 1, 7})
        EXPECT_EQ(plain.GetValueAtStep(step), 2.0f + 0.5f * static_cast<float>(step)) << "an end step of 0: the plain formula";

    // Up to the end step the value moves from base to end value: step 5 of 10 is halfway from 1 to
    // 5, so 3. Past it the increment counts only the extra steps: step 12 gives 5 + 2 × 0.25 =
    // 5.5.
    EvolutiveIncrementalData evolving;
    evolving.m_BaseValue = 1.0f;
    evolving.m_EvolutionEndValue = 5.0f;
    evolving.m_EvolutionEndStep = 10;
    evolving.m_ValueIncrementationPerStep = 0.25f;
    EXPECT_FLOAT_EQ(evolving.GetValueAtStep(5), 3.0f);
    EXPECT_FLOAT_EQ(evolving.GetValueAtStep(10), 5.0f);
    EXPECT_FLOAT_EQ(evolving.GetValueAtStep(12), 5.5f);
}

TEST(MinMaxValueBasedOnRequirement, StaysWithinTheForceRange)
{
    MinMaxValueBasedOnRequirement force;
    force.m_MinMaxForce = {2.0f, 6.0f};
    force.m_MinMaxRequirement = {10.0f, 20.0f};
    // The percentage is clamped to 0..1 before it scales the force. A requirement of 15 is half of
    // 10..20 and gives 2 + 0.5 × 4 = 4.
    EXPECT_EQ(force.GetPercent(5.0f), 0.0f);
    EXPECT_EQ(force.GetPercent(25.0f), 1.0f);
    EXPECT_FLOAT_EQ(force.GetForce(15.0f), 4.0f);
    EXPECT_EQ(force.GetForce(0.0f), 2.0f);
    EXPECT_EQ(force.GetForce(100.0f), 6.0f);

    // With equal bounds the range has no width to divide by, so the percentage becomes a switch: 0
    // below the bound, 1 from the bound on.
    force.m_MinMaxRequirement = {10.0f, 10.0f};
    EXPECT_EQ(force.GetPercent(9.0f), 0.0f);
    EXPECT_EQ(force.GetPercent(10.0f), 1.0f);
}

TEST_F(EconomyTest, TheFirstReadStoresTheStartingAmountSilently)
{
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("IncrementalCurrency", -1), 100);
    EXPECT_TRUE(m_Changes.empty());

    // The differences are relative to the previous amount: 100 to 150 is +50 and 150 to 30 is
    // -120. A reset is reported as (0, 0), not as a loss of 30.
    IncrementalCurrency::AddCurrency(50);
    IncrementalCurrency::SetCurrency(30);
    IncrementalCurrency::ResetCurrency();
    EXPECT_EQ(m_Changes, (std::vector<std::pair<int32_t, int32_t>>{{150, 50}, {30, -120}, {0, 0}}));
    Currency().m_BaseAmount = 250;
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 250) << "after a reset the starting amount again, not 0";
}

TEST_F(EconomyTest, WithoutCurrencyDataTheCurrencyStartsAtTheDefaultAmount)
{
    engine::Resources::Use(nullptr);
    LogCapture log;
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 100);
    // The fallback of 100 equals the fixture's own starting amount, so the logged error is what
    // shows that the asset was not used.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the CurrencyData resource is missing"));
}

TEST_F(EconomyTest, SumsSaturateAtTheInt32Range)
{
    IncrementalCurrency::SetCurrency(std::numeric_limits<int32_t>::max() - 5);
    IncrementalCurrency::AddCurrency(100);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(m_Changes.back().second, 5) << "the change reported is the change made";
    // The surplus lost to clamping is not remembered: the subtraction starts from the limit
    // itself.
    IncrementalCurrency::AddCurrency(-1000);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), std::numeric_limits<int32_t>::max() - 1000);
}

TEST_F(EconomyTest, BuyingPaysBeforeItSteps)
{
    IncrementalData data;
    data.m_Key = "Reward";
    std::vector<std::string> order;
    // This listener reads the step while the payment is being announced. Seeing "currency 200 at
    // step 0" proves that the money has gone before the step moves. The second purchase costs 107
    // and leaves 93.
    auto currencyId = IncrementalCurrency::onCurrencyChanged.Add(
        [&](int32_t current, int32_t) { order.push_back("currency " + std::to_string(current) + " at step " +
                                                        std::to_string(data.GetCurrentStep())); });
    data.onIncremented.Add([&](IncrementalData* sender) {
        order.push_back(sender->Key() + " step " + std::to_string(sender->GetCurrentStep()));
    });
    IncrementalCurrency::SetCurrency(300);
    // Setting the currency to 300 also went through the listener, so that entry is dropped before
    // the purchases.
    order.clear();
    data.Buy();
    data.Buy();
    EXPECT_EQ(order, (std::vector<std::string>{"currency 200 at step 0", "Reward step 1", "currency 93 at step 1",
                                               "Reward step 2"}));
    EXPECT_EQ(PlayerPrefs::GetInt("Reward"), 2);
    EXPECT_FLOAT_EQ(data.GetCurrentValue(), 3.0f);
    // The lambda refers to local variables, so it must be removed before they go out of scope.
    IncrementalCurrency::onCurrencyChanged.Remove(currencyId);
}

TEST_F(EconomyTest, ImpossiblePurchasesWarnAndChangeNothing)
{
    IncrementalData data;
    data.m_Key = "Speed";
    data.m_MaxStep = 3;
    PlayerPrefs::SetInt("Speed", 3);
    IncrementalCurrency::SetCurrency(1'000'000);
    m_Changes.clear();
    int increments = 0;
    data.onIncremented.Add([&](IncrementalData*) { ++increments; });

    EXPECT_TRUE(data.IsMaxStep());
    // With the largest possible amount in hand, only the step limit can be the reason for the
    // refusal.
    EXPECT_FALSE(data.IsNextStepBuyable(std::numeric_limits<int32_t>::max()));
    {
        LogCapture log;
        data.Buy();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].message,
                  "Cannot buy next step of the incremental value (currency: 1000000, price: 122)");
        EXPECT_EQ(log.Lines()[0].context, data.GetName());
    }
    {
        LogCapture log;
        // IncrementStep takes no payment, so it needs its own guard against passing the maximum.
        data.IncrementStep();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].message, "Trying to increment beyond max step of 3");
    }
    {
        // Not enough currency.
        data.ResetStep();
        IncrementalCurrency::SetCurrency(99);
        // SetCurrency has just been recorded. Clearing here makes the final empty check speak for
        // the refused purchase alone.
        m_Changes.clear();
        LogCapture log;
        data.Buy();
        EXPECT_EQ(log.Lines().at(0).message, "Cannot buy next step of the incremental value (currency: 99, price: 100)");
    }
    // ResetStep ran in between, so this also shows that a reset does not count as an increment.
    EXPECT_EQ(increments, 0);
    EXPECT_TRUE(m_Changes.empty());
    EXPECT_EQ(data.GetCurrentStep(), 0);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 99);
}

TEST_F(EconomyTest, MaximumStepsOfZeroAndMinusOne)
{
    IncrementalData never;
    never.m_Key = "Never";
    never.m_MaxStep = 0;
    EXPECT_FALSE(never.IsNextStepBuyable(1'000'000));
    // m_MaxStep keeps its default here, which sets no limit, whereas the 0 above allows no
    // purchase at all.
    IncrementalData unlimited;
    unlimited.m_Key = "Unlimited";
    unlimited.m_PriceMultiplier = 1.0f; // step 500 still costs 100: only the step limit could refuse it
    PlayerPrefs::SetInt("Unlimited", 500);
    EXPECT_FALSE(unlimited.IsMaxStep());
    EXPECT_TRUE(unlimited.IsNextStepBuyable(100));
    unlimited.IncrementStep();
    EXPECT_EQ(unlimited.GetCurrentStep(), 501);
}

TEST_F(EconomyTest, AssetsWithTheSameKeyShareTheirStep)
{
    // The step lives in PlayerPrefs under the key and not in the asset, so b sees what a stored. A
    // reset deletes the entry instead of writing 0.
    IncrementalData a, b;
    a.m_Key = b.m_Key = "Shared";
    a.IncrementStep();
    EXPECT_EQ(b.GetCurrentStep(), 1);
    a.ResetStep();
    EXPECT_FALSE(PlayerPrefs::HasKey("Shared"));
}
} // namespace
