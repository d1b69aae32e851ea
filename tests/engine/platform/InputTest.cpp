// Pointer input as game code reads it within frames, and the pointer scripts that drive it.
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerScript.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine;

// Input is driven through static calls, so its state outlives a test. Resetting on both sides
// keeps a press or key left down by one test out of the next, and out of tests that do not use
// this fixture.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, PressHoldDragRelease)
{
    Input::BeginFrame();
    Input::PointerDown({10, 20});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Began);

    Input::BeginFrame();
    Input::PointerMove({30, 40});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Moved);

    // With no move since BeginFrame the held touch turns Stationary, although it was Moved the
    // frame before.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Stationary);
    Input::PointerUp({31, 41});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A lifted touch is still counted for the rest of its frame, so code that polls touches can
    // see it end. It goes at the next BeginFrame.
    EXPECT_EQ(Input::touchCount(), 1);

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapShorterThanAFrameIsBothDownAndUp)
{
    Input::BeginFrame();
    Input::PointerDown({5, 5});
    Input::PointerUp({5, 5});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(0)); // was pressed during the frame
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ASecondFingerIsASecondPressAndTheFirstLiftEndsIt)
{
    Input::BeginFrame();
    Input::PointerDown({10, 20});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::PointerDown({300, 400}); // the second finger
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
    Input::BeginFrame();
    Input::PointerUp({300, 400});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::BeginFrame();
    Input::PointerUp({10, 20}); // the other finger's lift: the press already ended
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, KeysHaveEdgesToo)
{
    Input::BeginFrame();
    Input::SetKey(KeyCode::Escape, true);
    Input::SetKey(KeyCode::Escape, true); // a repeat is not a second press
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, ScriptFeedsEventsWhenTheirTimeComesInScreenCoordinates)
{
    // Script positions count y down from the top of the screen while Input counts it up from the
    // bottom, so y 900 on a screen 960 high arrives as 960 - 900 = 60.
    PointerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# tap and drag\n0.1 down 100 900\n\n0.2 move 120 800  # up the screen\n0.3 up 120 800\n",
                             "tap.txt", error))
        << error;
    Input::BeginFrame();
    // FeedUntil returns how many events it delivered. Nothing is due at 0.05, and the event at 0.1
    // is delivered by the call for exactly 0.1, so the time bound is inclusive.
    EXPECT_EQ(script.FeedUntil(0.05f, 960), 0);
    EXPECT_EQ(script.FeedUntil(0.1f, 960), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 60)); // 900 px from the top of 960
    Input::BeginFrame();
    // One call catches up on both events left, the move at 0.2 and the lift at 0.3, and the script
    // is then finished.
    EXPECT_EQ(script.FeedUntil(1.0f, 960), 2);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputTest, MalformedScriptsNameTheLine)
{
    // The whole message is compared: the name given to Parse, the line number counted from 1, then
    // the reason.
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"soon down 1 2\n", "s.txt:1: 'soon' is not a time in seconds"},
        {"0.1 press 1 2\n", "s.txt:1: unknown action 'press' (down, move or up)"},
        {"0.1 down 1\n", "s.txt:1: expected x and y in pixels after 'down'"},
        {"0.1 down 1 2 3\n", "s.txt:1: unexpected '3' after the position"},
        {"0.5 down 1 2\n0.2 up 1 2\n", "s.txt:2: time 0.2 is earlier than the line before"},
        {"-1 down 1 2\n", "s.txt:1: time and position must be finite, time not negative"},
        {"0.1\n", "s.txt:1: missing action (down, move or up)"},
    };
    for (const Case& c : cases)
    {
        PointerScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.message);
        // Parsing is all or nothing. In the case with falling times the first line is valid, yet
        // its event is not kept.
        EXPECT_TRUE(script.Events().empty());
    }
}

class CountingHaptics final : public IHapticsBackend
{
public:
    int played = 0;
    void Play(HapticTypes) override { ++played; }
};

// Three effects are requested and one is counted: Success gets through, None is dropped while
// haptics are allowed, and HeavyImpact is dropped while they are switched off.
TEST(Haptics, TheGlobalSwitchAndNoneSilenceTheBackend)
{
    CountingHaptics backend;
    Haptics::SetBackend(&backend);
    Haptics::SetHapticsAllowed(true);
    Haptics::Play(HapticTypes::Success);
    Haptics::Play(HapticTypes::None);
    Haptics::SetHapticsAllowed(false);
    Haptics::Play(HapticTypes::HeavyImpact);
    // The switch and the backend pointer are global. Both are put back here because the backend is
    // a local that dies with this test.
    Haptics::SetHapticsAllowed(true);
    Haptics::SetBackend(nullptr);
    EXPECT_EQ(backend.played, 1);
}
} // namespace
