// The debug panel: the registry's options and actions, the panel opening over the game, and the
// game's options reaching the shooter, the fever meter and the currency.
#include "game/GameTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/debug/DebugOptions.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/flow/VarnockGameModeLoader.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using namespace varnock::debug;
using IncrementalFramework::IncrementalCurrency;

// Returns a reference into the container that DebugOptions::Current() holds, so no option is
// copied and the result is good only while that container keeps its list. The name must match
// exactly. An unknown name throws, which ends the test with the name in the message instead of
// handing back a reference to nothing.
const DebugOption& Option(const std::string& name)
{
    for (const DebugOption& o : DebugOptions::Current().Container().options)
        if (o.name == name)
            return o;
    throw std::runtime_error("no option " + name);
}

// The shooter pointer, the registry and the input state are static and outlive a test, so the
// fixture resets them around each one. Without that, a test could find the shooter or the pressed
// key of the test before it.
class DebugPanelTest : public gametest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        VarnockGameModeLoader::s_Player = nullptr;
        engine::Input::Reset();
    }
    void TearDown() override
    {
        // The static pointer is cleared while the scene still exists, before the base class tears
        // it down.
        VarnockGameModeLoader::s_Player = nullptr;
        // Container() gives a const reference while Unregister takes a plain pointer, hence the
        // cast. This also runs after tests that never call OnStartup themselves.
        DebugOptionsRegistry::Unregister(
            const_cast<DebugOptionContainer*>(&DebugOptions::Current().Container()));
        engine::Input::Reset();
        SceneTest::TearDown();
    }
    // A shooter with its fever meter, as the loader finds it.
    PlayerFever* Shooter()
    {
        PlayerFever* fever = nullptr;
        // The lambda fills the local by reference, so Shooter() returns a real meter only because
        // Author runs it before returning. Callers that use the meter can check it for null.
        Author(
            [&]
            {
                engine::GameObject* object = scene().CreateGameObject("Player");
                Player* player = object->AddComponent<Player>();
                fever = object->AddComponent<PlayerFever>();
                // The debug options reach the meter through this pointer. While it is null they
                // read defaults, as the test without a shooter shows.
                VarnockGameModeLoader::s_Player = player;
            });
        return fever;
    }
};

TEST_F(DebugPanelTest, ListsTheSixOptionsUnderTheirNames)
{
    DebugOptions::OnStartup();
    // The second start must not register the container again, or the panel would list everything
    // twice. The count of one also relies on TearDown having emptied the registry after earlier
    // tests.
    DebugOptions::OnStartup();
    ASSERT_EQ(DebugOptionsRegistry::Containers().size(), 1u);
    const DebugOptionContainer& c = *DebugOptionsRegistry::Containers()[0];
    std::string names;
    for (const DebugOption& o : c.options)
        names += o.name + " ";
    for (const DebugAction& a : c.actions)
        names += a.name + "() ";
    // The comparison fixes the order as well as the names: five options first, then the one
    // action, marked by its brackets.
    EXPECT_EQ(names, "UnitsSize SkinID EnvironmentID FeverChargeType RequiredUnits AddCurrency() ");
}

TEST_F(DebugPanelTest, WithoutAShooterReadsTheDefaultsAndWritesNothing)
{
    EXPECT_EQ(DebugOptions::Current().RequiredUnits(), 0);
    EXPECT_EQ(DebugOptions::Current().FeverChargeType(), PlayerFever::FeverChargeType::KILLS);
    EXPECT_EQ(DebugOptions::Current().SkinID(), 0);
    // With no shooter the setters must return quietly. Reading RequiredUnits again shows that the
    // 5 was not kept anywhere for later.
    DebugOptions::Current().SetRequiredUnits(5);
    DebugOptions::Current().SetSkinID(2);
    EXPECT_EQ(DebugOptions::Current().RequiredUnits(), 0);
}

TEST_F(DebugPanelTest, RequiredUnitsBelowOneIsRefused)
{
    PlayerFever* fever = Shooter();
    ASSERT_NE(fever, nullptr);
    // The rows run in order on one meter, so each expected value depends on the row before. After
    // 3 is written, 0 and -4 leave 3 in place; after 1 is written, 0 leaves 1. A refused write
    // keeps the old value and is not clamped to 1.
    const struct
    {
        int32_t write;
        int32_t expected;
    } cases[] = {{3, 3}, {0, 3}, {-4, 3}, {1, 1}, {0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.write);
        DebugOptions::Current().SetRequiredUnits(c.write);
        EXPECT_EQ(fever->RequiredUnits(), c.expected);
        EXPECT_EQ(DebugOptions::Current().RequiredUnits(), c.expected);
    }
    // The panel's − stops at 1.
    DebugOptionsRegistry::Step(Option("RequiredUnits"), -1);
    EXPECT_EQ(fever->RequiredUnits(), 1);
    // Stepping up from the lower bound still works: 1 becomes 2.
    DebugOptionsRegistry::Step(Option("RequiredUnits"), +1);
    EXPECT_EQ(fever->RequiredUnits(), 2);
}

TEST_F(DebugPanelTest, ChoicesStepThroughTheChargeTypesAndWrap)
{
    PlayerFever* fever = Shooter();
    const DebugOption& charge = Option("FeverChargeType");
    EXPECT_EQ(DebugOptionsRegistry::Display(charge), "KILLS");
    // The meter starts at KILLS, so three steps forward pass the other two types and come back to
    // KILLS.
    const char* expected[] = {"SHOOT", "MULTIPLY", "KILLS"};
    for (const char* name : expected)
    {
        DebugOptionsRegistry::Step(charge, +1);
        EXPECT_EQ(DebugOptionsRegistry::Display(charge), name);
    }
    // Wrapping works backwards too: one step back from KILLS lands on MULTIPLY, not on SHOOT.
    DebugOptionsRegistry::Step(charge, -1);
    EXPECT_EQ(fever->ChargeType(), PlayerFever::FeverChargeType::MULTIPLY);
}

TEST_F(DebugPanelTest, SettingTheSkinToItsValueStillRaisesItsEvent)
{
    Shooter();
    Player* player = VarnockGameModeLoader::s_Player.Get();
    int raised = 0;
    player->SkinID.OnValueChanged.Add([&raised](int32_t) { ++raised; });
    // Writes the value the skin already has. Listeners must still hear it once, so the setter may
    // not skip equal values.
    DebugOptions::Current().SetSkinID(player->SkinID.Value());
    EXPECT_EQ(raised, 1);
}

TEST_F(DebugPanelTest, AddCurrencyFromTheRegistryAddsAThousand)
{
    // Set before the listener is added, so the starting 100 is not among the recorded changes.
    IncrementalCurrency::SetCurrency(100);
    std::vector<std::pair<int32_t, int32_t>> changes;
    const auto id = IncrementalCurrency::onCurrencyChanged.Add(
        [&](int32_t c, int32_t d) {
            changes.push_back({c, d});
        });
    DebugOptions::Current().Container().actions.at(0).run();
    // The event is static and the listener writes to a local vector, so it has to be removed
    // before the test returns.
    IncrementalCurrency::onCurrencyChanged.Remove(id);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 1100);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(1100, 1000));
}

TEST_F(DebugPanelTest, F1OpensAPanelAboveTheGameAndTheLongCornerPressClosesIt)
{
    engine::Screen::SetSize(540, 960);
    DebugOptions::OnStartup();
    DebugPanel* panel = DebugPanel::Install(scene());
    // Installing twice in one scene gives back the first panel, so callers need not check for one.
    EXPECT_EQ(DebugPanel::Install(scene()), panel);
    Frame();
    EXPECT_FALSE(panel->IsOpen());
    engine::Input::BeginFrame();
    engine::Input::SetKey(engine::KeyCode::F1, true);
    Frame();
    ASSERT_TRUE(panel->IsOpen());
    const engine::Canvas* canvas = scene().FindObjectOfType<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 30000);
    std::vector<engine::Button*> buttons;
    canvas->gameObject()->GetComponentsInChildren(buttons);
    EXPECT_EQ(buttons.size(), 5u * 2 + 1 + 1) << "− and + per option, AddCurrency, Close";
    engine::Input::BeginFrame();
    engine::Input::SetKey(engine::KeyCode::F1, false);
    // A long press in the top-left corner (y up: the top is near the screen's height).
    engine::Input::PointerDown({20.0f, 940.0f});
    Frame();
    // The pointer stays down through all these frames. The press frame and these 59 must leave the
    // panel open; the last frame, given 1/30 s, carries the hold past the second.
    for (int i = 0; i < 59; ++i)
    {
        engine::Input::BeginFrame();
        Frame();
    }
    EXPECT_TRUE(panel->IsOpen()) << "not before a whole second";
    engine::Input::BeginFrame();
    Frame(1.0f / 30.0f);
    EXPECT_FALSE(panel->IsOpen());
}
} // namespace
