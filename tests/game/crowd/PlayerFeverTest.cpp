// Fever: the meter per charge type, switching the source, the big unit on release, frozen shots,
// ignored releases and the reset on returning to the main menu.
#include "FeverFixture.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "game/flow/GameMode.h"

using namespace engine;
using StarterKit::GameMode;
using StarterKit::GamePhase;

class PlayerFeverTest : public FeverFixture
{
};

// Points of 1 / charge speed fill the capacity on exactly the point that reaches it.
TEST_F(PlayerFeverTest, TheMeterFillsOnThePointThatReachesTheCapacity)
{
    // One row of the table: the number of points is the capacity times the charge speed, rounded
    // up. For example 10 × 2 gives 20, while 7 × 0.5 = 3.5 gives 4.
    struct Case
    {
        ChargeType type;
        int32_t capacity;
        float chargeSpeed;
        int points; // the point that enables fever
    };
    const Case cases[] = {
        {ChargeType::KILLS, 10, 2.0f, 20},
        {ChargeType::KILLS, 10, 3.0f, 30}, // thirds do not add up to 10 in single precision
        {ChargeType::KILLS, 7, 0.5f, 4},   // 2 points each: 8 ≥ 7
        {ChargeType::SHOOT, 5, 1.0f, 5},
        {ChargeType::SHOOT, 12, 3.0f, 36},
        {ChargeType::MULTIPLY, 4, 1.0f, 4},
        {ChargeType::MULTIPLY, 10, 10.0f, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", capacity " << c.capacity
                                        << ", speed " << c.chargeSpeed);
        chargeSpeed->m_BaseValue = c.chargeSpeed;
        // A new component starts each case with an empty meter. AddFever also clears the fills but
        // not the counters, so enables is set back by hand.
        AddFever(c.type, c.capacity);
        enables = 0;
        haptics.Clear();
        // Stops one point short of the capacity, so that the next point alone must enable fever.
        for (int i = 1; i < c.points; ++i)
            Point(c.type);
        EXPECT_FALSE(fever->IsFeverEnabled()) << "after " << c.points - 1 << " points";
        EXPECT_LT(fever->GetChargePercent(), 1.0f);
        Point(c.type);
        EXPECT_TRUE(fever->IsFeverEnabled());
        EXPECT_EQ(enables, 1);
        EXPECT_EQ(fills.back(), 1.0f);
        EXPECT_EQ(Count(HapticTypes::Warning), 1);
        // Later points change nothing until it fires.
        const std::size_t updates = fills.size();
        Point(c.type);
        EXPECT_EQ(fills.size(), updates);
        // The charge is cut to the capacity: in the row with capacity 7, four points of 2 make 8,
        // but 7 is stored.
        EXPECT_EQ(fever->CurrentFeverCharge(), static_cast<float>(c.capacity));
    }
}

TEST_F(PlayerFeverTest, EachPointAddsOneOverTheChargeSpeed)
{
    // Each kill is worth 1 / 2 = 0.5 points, a fill of 0.5 / 10 = 0.05. Halves are exact in
    // binary, so the fills can be compared exactly.
    chargeSpeed->m_BaseValue = 2.0f;
    AddFever(ChargeType::KILLS, 10);
    Point(ChargeType::KILLS);
    Point(ChargeType::KILLS);
    Point(ChargeType::KILLS);
    EXPECT_EQ(fills, (std::vector<float>{0.05f, 0.1f, 0.15f}));
    EXPECT_FLOAT_EQ(fever->CurrentFeverCharge(), 1.5f);
}

TEST_F(PlayerFeverTest, OnlyShotsThatSpawnUnitsCount)
{
    AddFever(ChargeType::SHOOT, 10);
    chargeSpeed->m_BaseValue = 10.0f;
    // A release with less than one unit queues an empty fire: no OnFire, no point.
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(1); // 0.625 units
    GameInput::OnInputUp.Invoke({270, 300, 0});
    // Twelve frames of 1/16 s are 0.75 s, longer than the 0.6 s shot delay, so the empty fire has
    // left before the fills are checked.
    Frames(12);
    EXPECT_TRUE(fills.empty());
    // A real burst is one point, whatever its size.
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(16);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    Frames(12);
    // Guards the next check: one point proves something only if the burst held several units. That
    // point is 1 / 10 = 0.1 of a capacity of 10, a fill of 0.01.
    ASSERT_GT(allies->CurrentUnitCount(), 1);
    EXPECT_EQ(fills, (std::vector<float>{0.01f}));
}

TEST_F(PlayerFeverTest, ChangingTheChargeTypeKeepsTheMeterAndChangesTheSource)
{
    for (int i = 0; i < 3; ++i)
        Point(ChargeType::KILLS);
    EXPECT_FLOAT_EQ(fever->CurrentFeverCharge(), 0.3f);

    // Setting the value moves the subscription from enemy deaths to clones in place; the 0.3
    // collected so far stays.
    fever->FeverChargeTypeEventVal.SetValue(ChargeType::MULTIPLY);
    EXPECT_EQ(fever->ChargeType(), ChargeType::MULTIPLY);
    Point(ChargeType::KILLS);
    Point(ChargeType::SHOOT);
    EXPECT_FLOAT_EQ(fever->CurrentFeverCharge(), 0.3f) << "kills and shots no longer count";
    Point(ChargeType::MULTIPLY);
    EXPECT_FLOAT_EQ(fever->CurrentFeverCharge(), 0.4f);

    // A second switch must also drop the clone source, so of the next two points the shot alone
    // counts: 0.4 becomes 0.5.
    fever->FeverChargeTypeEventVal.SetValue(ChargeType::SHOOT);
    Point(ChargeType::MULTIPLY);
    Point(ChargeType::SHOOT);
    EXPECT_FLOAT_EQ(fever->CurrentFeverCharge(), 0.5f);
}

TEST_F(PlayerFeverTest, ANewCapacityIsStoredWithoutAnActivationCheck)
{
    for (int i = 0; i < 60; ++i)
        Point(ChargeType::KILLS); // 6 of 10
    // The charge of 6 is already above the new capacity of 5, yet fever stays off until a check
    // runs.
    fever->RequiredUnitsEventVal.SetValue(5);
    EXPECT_FALSE(fever->IsFeverEnabled()) << "only stored";
    EXPECT_EQ(fever->RequiredUnits(), 5);
    fever->CheckFeverActivation();
    EXPECT_TRUE(fever->IsFeverEnabled());
    // The fill is capped at 1; uncapped it would be 6 / 5 = 1.2.
    EXPECT_EQ(fever->GetChargePercent(), 1.0f);

    // The capture has to exist before the refused value is set, or the warning would not be
    // recorded.
    LogCapture log;
    fever->RequiredUnitsEventVal.SetValue(0);
    EXPECT_EQ(fever->RequiredUnits(), 5) << "a capacity of 0 would divide the fill by zero";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A fever capacity of 0 points cannot be filled"));
}

TEST_F(PlayerFeverTest, TheReleaseAfterAFullMeterFiresTheBigUnit)
{
    for (int i = 0; i < 100; ++i)
        Point(ChargeType::KILLS);
    ASSERT_TRUE(fever->IsFeverEnabled());
    // Drops the warning and the fills of the charging phase, so the checks below see the release
    // alone.
    haptics.Clear();
    fills.clear();

    // The big unit is spawned inside this call, with no shot delay and no frame in between.
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(BigUnits(), 1);
    // Storage appends, so the newest unit is in the last live slot.
    Unit* big = allies->Storage().GetUnit(allies->CurrentUnitCount() - 1);
    EXPECT_EQ(big->CurrentLife, 50) << "the giant power";
    EXPECT_FALSE(fever->IsFeverEnabled());
    EXPECT_EQ(fever->CurrentFeverCharge(), 0.0f);
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(fills, (std::vector<float>{0.0f}));
    EXPECT_EQ(Count(HapticTypes::HeavyImpact), 1);

    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(BigUnits(), 1) << "an empty meter fires nothing";
}

TEST_F(PlayerFeverTest, AFrozenShooterKeepsFeverForTheNextRelease)
{
    for (int i = 0; i < 100; ++i)
        Point(ChargeType::KILLS);
    // Freezing stops the shooter from spawning but does not stop fever from hearing the release.
    // Fever is spent after a successful spawn only, so the meter stays full and no trigger or
    // heavy haptic follows.
    player->SetFreezeShot(true); // a runner section: steering but no shots
    haptics.Clear();
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(BigUnits(), 0);
    EXPECT_TRUE(fever->IsFeverEnabled()) << "nothing was spawned, so nothing is spent";
    EXPECT_EQ(fever->GetChargePercent(), 1.0f);
    EXPECT_EQ(triggers, 0);
    EXPECT_EQ(Count(HapticTypes::HeavyImpact), 0);

    // Lifting the freeze fires nothing by itself; the kept fever waits for the next release.
    player->SetFreezeShot(false);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(BigUnits(), 1);
    EXPECT_FALSE(fever->IsFeverEnabled());
}

TEST_F(PlayerFeverTest, ReleasesAreIgnoredWhileInputIsIgnored)
{
    for (int i = 0; i < 100; ++i)
        Point(ChargeType::KILLS);
    // Here fever itself drops the release. It is not stored for later, so a new release is needed
    // once input counts again.
    fever->SetIgnoreInput(true); // carried between arenas
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_TRUE(fever->IsFeverEnabled());
    EXPECT_EQ(BigUnits(), 0);

    fever->SetIgnoreInput(false);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(BigUnits(), 1) << "the first release after the transition fires";
}

TEST_F(PlayerFeverTest, ReturningToTheMainMenuEmptiesTheMeter)
{
    // 45 kills at 0.1 points each make 4.5, a meter that is partly filled and not yet enabled.
    for (int i = 0; i < 45; ++i)
        Point(ChargeType::KILLS);
    fills.clear();
    GameMode::onGamePhaseChanged.Invoke(GamePhase::GAME);
    GameMode::onGamePhaseChanged.Invoke(GamePhase::SUCCESS);
    EXPECT_FLOAT_EQ(fever->CurrentFeverCharge(), 4.5f) << "only the main menu resets";
    GameMode::onGamePhaseChanged.Invoke(GamePhase::MAIN_MENU);
    EXPECT_EQ(fever->CurrentFeverCharge(), 0.0f);
    // A single entry shows that the two earlier phases raised no update and that the reset raised
    // one, with a fill of 0.
    EXPECT_EQ(fills, (std::vector<float>{0.0f}));
    EXPECT_EQ(resets, 1);

    // Enabled fever is reset too.
    for (int i = 0; i < 100; ++i)
        Point(ChargeType::KILLS);
    // The reset also takes away a full meter that has not been fired, so the release after it
    // spawns no big unit.
    GameMode::onGamePhaseChanged.Invoke(GamePhase::MAIN_MENU);
    EXPECT_FALSE(fever->IsFeverEnabled());
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(BigUnits(), 0);
}

TEST_F(PlayerFeverTest, ADestroyedFeverHearsNothing)
{
    PlayerFever* gone = fever;
    // The fixture's pointer is cleared first, so nothing can reach the destroyed component through
    // it.
    fever = nullptr;
    scene().DestroyImmediate(gone);
    // Raises the three kinds of event that fever listened to: its charge source, the release and
    // the game phase. A subscription left behind would call into the destroyed component.
    Point(ChargeType::KILLS);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    GameMode::onGamePhaseChanged.Invoke(GamePhase::MAIN_MENU);
    EXPECT_EQ(GameInput::OnInputUp.Count(), 1u) << "only the shooter listens";
}

TEST(PlayerFeverContentTest, ACapacityBelowOneIsRefusedAtLoad)
{
    AssetDatabase db;
    // The charge type is valid, so the capacity is the one fault, and its path leads to the field
    // inside component 0. The load refuses the same value of 0 that the running game rejects with
    // a warning.
    const ContentFaults faults = db.LoadFiles(
        {{"prefabs/Shooter.json",
          R"({"root": {"components": [{"type": "PlayerFever", "m_ChargeType": "SHOOT", "m_RequiredCharge": 0}]}})"}});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].ToString(), "prefabs/Shooter.json: /root/components/0/m_RequiredCharge: a fever capacity of "
                                    "0; expected a capacity of 1 point or more");
}
