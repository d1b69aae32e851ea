// Pointer input: down, one stay per frame, up; disabling in the middle of a press.
#include "CrowdFixture.h"

#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "game/crowd/GameInput.h"

using namespace engine;

// Writes the three pointer events into one list as text, so a single comparison checks their kind,
// position, number and order.
class GameInputTest : public CrowdFixture
{
protected:
    void SetUp() override
    {
        CrowdFixture::SetUp();
        Input::Reset();
        input = scene().CreateGameObject("Input")->AddComponent<GameInput>();
        GameInput::OnInputDown.Add([this](Vector3 p) { events.push_back("down " + Text(p)); });
        GameInput::OnInputStay.Add([this](Vector3 p) { events.push_back("stay " + Text(p)); });
        GameInput::OnInputUp.Add([this](Vector3 p) { events.push_back("up " + Text(p)); });
    }
    void TearDown() override
    {
        // The events are static and their handlers capture this fixture, so they must be cleared
        // before it is destroyed; otherwise the next test would call into a dead object.
        GameInput::OnInputDown.Clear();
        GameInput::OnInputStay.Clear();
        GameInput::OnInputUp.Clear();
        Input::Reset();
        CrowdFixture::TearDown();
    }
    static std::string Text(Vector3 p)
    {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    void Press(float x, float y)
    {
        // Both sides are needed: Input holds the position that the stays report, while the call on
        // the component starts the press. Drag therefore moves Input alone.
        Input::PointerDown({x, y});
        input->PointerDown({x, y, 0});
    }
    void Drag(float x, float y) { Input::PointerMove({x, y}); }
    void Release(float x, float y)
    {
        Input::PointerUp({x, y});
        input->PointerUp({x, y, 0});
    }
    GameInput* input = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(GameInputTest, PressHoldRelease)
{
    Press(10, 20);
    Drag(15, 20);
    // Two frames give two stays, although the pointer does not move between them.
    Step(2);
    Release(30, 20);
    Step(1);
    EXPECT_EQ(events, (Events{"down 10,20", "stay 15,20", "stay 15,20", "up 30,20"}));
}

TEST_F(GameInputTest, DisableWhileHeldReleasesAtTheLastStayOnce)
{
    Press(10, 20);
    Drag(40, 20);
    Step(1);
    // The first Disable sends the up at the last stay, 40,20. The second finds no press left, and
    // Enable does not take the old one up again, so the two frames add nothing.
    input->Disable();
    input->Disable();
    input->Enable();
    Step(2);
    EXPECT_EQ(events, (Events{"down 10,20", "stay 40,20", "up 40,20"}));
}

TEST_F(GameInputTest, DisableWithoutAPressOrWithoutInvokeUpIsSilent)
{
    input->Disable();
    input->Enable();
    input->m_InvokeUpOnDisable = false;
    Press(10, 20);
    input->Disable();
    Step(1);
    EXPECT_EQ(events, (Events{"down 10,20"}));
    EXPECT_FALSE(input->IsDragging());
}

TEST_F(GameInputTest, SettingTheFlagDirectlyPausesThePressWithoutEndingIt)
{
    Press(10, 20);
    // Unlike Disable, the flag sends no up and leaves the press open. The ignored release still
    // moves Input to 11,20, which is where the next stay is reported.
    input->SetIsDisabled(true);
    Step(2);
    Release(11, 20); // ignored while disabled
    input->SetIsDisabled(false);
    Step(1);
    Release(12, 20);
    EXPECT_EQ(events, (Events{"down 10,20", "stay 11,20", "up 12,20"}));
}

TEST_F(GameInputTest, ASecondFingerPressesAgainAndTheFirstReleaseEndsThePress)
{
    // Presses are not counted per finger: two downs are raised, but the first release ends the
    // press and the second finds nothing to end.
    Press(10, 20);
    Press(50, 60);
    Release(50, 60);
    Release(10, 20);
    EXPECT_EQ(events, (Events{"down 10,20", "down 50,60", "up 50,60"}));
}

TEST_F(GameInputTest, DisablingTheComponentReleases)
{
    Press(10, 20);
    // No frame has run since the press, so there is no stay yet and the up takes the position of
    // the down.
    input->SetEnabled(false);
    EXPECT_EQ(events, (Events{"down 10,20", "up 10,20"}));
}
