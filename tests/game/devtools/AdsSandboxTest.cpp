// The ads sandbox built from the shipped content, its buttons pressed as a finger would.
#include "../GameTestSupport.h"

#include "engine/log/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Palette.h"
#include "engine/ui/UI.h"
#include "game/devtools/AdsSandbox.h"
#include "game/services/HouseAdOverlay.h"
#include "game/services/HouseQuenbyServices.h"

namespace
{
// Builds a new sandbox in the scene for each test and presses its buttons through the event
// system, so a tap takes the route of real pointer input instead of calling a handler directly.
class AdsSandboxTest : public gametest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        engine::Canvas::SetScreenSize({1080, 1920});
        varnock::devtools::AdsSandboxOptions options;
        std::string error;
        sandbox = varnock::devtools::BuildAdsSandbox(scene(), options, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // sandbox without checking it.
        ASSERT_TRUE(sandbox) << error;
    }
    void TearDown() override
    {
        // The sandbox was built into the scene, so it is released before the base class tears the
        // scene down.
        sandbox.reset();
        engine::Palette::Clear();
        SceneTest::TearDown();
    }

    // Lays the canvases out first so the rectangle is current, then presses and releases at its
    // centre. A rectangle at x 100 with width 200 is hit at x 200.
    void Tap(engine::RectTransform* rt)
    {
        ASSERT_NE(rt, nullptr);
        engine::Canvas::ForceUpdateCanvases(&scene());
        const engine::UiRect r = rt->ScreenRect();
        const engine::Vector2 p{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
        events.PointerDown(p);
        events.PointerUp(p);
    }
    void TapButton(const char* caption)
    {
        // The caption doubles as the name of the button's object under the director.
        engine::Transform* t = sandbox->director.Get()->transform()->Find(caption);
        ASSERT_NE(t, nullptr) << caption;
        Tap(t->gameObject()->GetComponent<engine::RectTransform>());
    }

    engine::LogCapture log;
    engine::EventSystem events{m_Scene.get()};
    std::unique_ptr<varnock::devtools::AdsSandbox> sandbox;
};

TEST_F(AdsSandboxTest, ItsButtonsCallTheFacadeAndShowTheAnswers)
{
    HouseQuenbyServices& services = *sandbox->services;
    TapButton("Rewarded video");
    ASSERT_EQ(services.Showing(), HouseQuenbyServices::EOverlay::REWARDED_VIDEO);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The time scale is 0 while the overlay is up, yet these frames must bring the ad to where its
    // claim button pays out.
    for (int i = 0; i < 300; ++i)
        Frame();
    Tap(services.Overlay()
            ->elements()
            .rewardedClaim.Get()
            ->gameObject()
            ->GetComponent<engine::RectTransform>());
    EXPECT_EQ(sandbox->director.Get()->m_RewardsEarned, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    TapButton("Level started");
    TapButton("Custom event");
    // Only the two analytics buttons may have logged anything; the rewarded video before them adds
    // no event.
    ASSERT_EQ(m_Analytics.Events().size(), 2u);
    EXPECT_EQ(m_Analytics.Events()[1].name, "CurrencyPerLevel:120");
    TapButton("Copy to clipboard");
    EXPECT_EQ(engine::Clipboard::GetText(), "Varnock level 000");
    TapButton("Banner");
    EXPECT_TRUE(services.IsBannerShown());
    Frame();
    EXPECT_NE(sandbox->director.Get()->m_Status.Get()->text().find("Rewards earned: 1"), std::string::npos);
}
} // namespace
