// The shooter animation: the launcher of the current skin, the charged units shown in it, the
// animator's parameters, and the cannon during transitions.
#include "ShooterVisualsFixture.h"

#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "game/flow/GameMode.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using StarterKit::GameMode;
using StarterKit::GamePhase;
using StarterKit::GameSubPhase;

class CharacterAnimationTest : public ShooterVisualsFixture
{
};

TEST_F(CharacterAnimationTest, OnlyTheLauncherOfTheCurrentSkinIsShown)
{
    EXPECT_EQ(ActiveLaunchers(), std::vector<int>{0}) << "skin 0 at creation";
    // Three launchers, so ids wrap modulo 3: 7 shows launcher 1, and -4 leaves a remainder of -1,
    // which becomes 2. Both -1 and -4 must therefore show launcher 2.
    const std::pair<int32_t, int> cases[] = {{1, 1}, {2, 2}, {3, 0}, {-1, 2}, {-3, 0}, {-4, 2}, {7, 1}};
    for (const auto& [id, shown] : cases)
    {
        player->SkinID.SetValue(id);
        EXPECT_EQ(ActiveLaunchers(), std::vector<int>{shown}) << "skin " << id;
    }
}

TEST_F(CharacterAnimationTest, EmptyLauncherEntriesAreSkipped)
{
    // The entry is emptied, not erased, so launcher 2 keeps its index and skin 2 still finds it.
    animation->m_Launchers[1] = nullptr;
    player->SkinID.SetValue(1);
    EXPECT_EQ(ActiveLaunchers(), std::vector<int>{}) << "the empty skin shows nothing";
    player->SkinID.SetValue(2);
    EXPECT_EQ(ActiveLaunchers(), std::vector<int>{2});
}

TEST_F(CharacterAnimationTest, AShooterWithoutLaunchersShowsNoneAndWarns)
{
    animation->m_Launchers.clear();
    // Created before the skin changes, so that the warning is captured.
    LogCapture log;
    player->SkinID.SetValue(2); // a remainder modulo 0 would be undefined
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The shooter has no launcher to show for skin 2"));
    EXPECT_EQ(animation->LauncherIndex(2), -1);
    GameInput::OnInputDown.Invoke({270, 300, 0});
    // The charge grows by 0.625 units a frame, so eight frames give exactly 5 units, the count
    // expected among the allies below.
    Frames(8);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    Frames(12);
    EXPECT_EQ(allies->CurrentUnitCount(), 5) << "the shooter plays on";
}

TEST_F(CharacterAnimationTest, ACharge37ShowsThreeUnits)
{
    GameInput::OnInputDown.Invoke({270, 300, 0});
    // Six frames at 0.625 give 3.75 units. The fraction is dropped, so three visuals are shown and
    // not four.
    Frames(6);
    ASSERT_FLOAT_EQ(player->GetAdaptedCharge(), 3.75f);
    EXPECT_EQ(Shown(0), "###.....");
}

TEST_F(CharacterAnimationTest, VisualsBeyondTheMaximumBurstAreLeftAlone)
{
    // Limits the animation to visuals 0 to 4. The charge of 1.875 shows one of those and hides the
    // other four.
    maxUnits->m_BaseValue = 5.0f;
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(3); // 1.875 units
    EXPECT_EQ(Shown(0), "#....###") << "visuals 5 to 7 keep their authored state";
}

// Listened after the animation, so it sees each update after the animation handled it.
TEST_F(CharacterAnimationTest, TheShownCountFollowsEveryChargeUpdate)
{
    int updates = 0;
    player->m_OnChargeUpdated.Add([&](float) {
        ++updates;
        // The burst count can pass the number of visuals, so it is capped: 12.5 units still show
        // eight. Without the cap the subtraction below would go negative and become a huge string
        // length.
        const int expected = std::min(Player::ChargeToBurstCount(player->GetAdaptedCharge()), VISUALS);
        const std::string firstShown = std::string(static_cast<std::size_t>(expected), '#') +
                                       std::string(static_cast<std::size_t>(VISUALS - expected), '.');
        EXPECT_EQ(Shown(0), firstShown) << "update " << updates;
    });
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(20); // up to 12.5 units: all eight shown
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(Shown(0), "........") << "the fire emptied the charge";
    Frames(3);
    GameInput::OnInputDown.Invoke({270, 300, 0});
    GameInput::OnInputUp.Invoke({270, 300, 0}); // a partial fire keeps its charge
    Frames(30);
    // Guards against a listener that is hardly called, which would let the checks inside it pass
    // unnoticed. The test runs 53 frames in total.
    EXPECT_GT(updates, 50);
}

TEST_F(CharacterAnimationTest, OnlyShotsOfAWholeUnitAnimate)
{
    GameInput::OnInputDown.Invoke({270, 300, 0});
    // Releasing below one unit fires nothing but keeps the charge, which goes on growing without a
    // press. The next frame therefore brings it to 1.25, enough for one unit.
    Frames(1); // 0.625 units
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_FALSE(Launcher(0)->m_Animator->IsTriggerSet("Shoot"));
    Frames(1); // 1.25 units
    GameInput::OnInputDown.Invoke({270, 300, 0});
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_TRUE(Launcher(0)->m_Animator->IsTriggerSet("Shoot"));
    EXPECT_FALSE(Launcher(1)->m_Animator->IsTriggerSet("Shoot")) << "hidden launchers do not animate";
}

// The parameter follows the emptying of the charge and not the press: it is still false after four
// frames of charging and turns true at the release. Just the shown launcher's animator gets it.
TEST_F(CharacterAnimationTest, AnEmptiedChargeSetsIsCharging)
{
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(4);
    EXPECT_FALSE(Launcher(0)->m_Animator->GetBool("IsCharging"));
    GameInput::OnInputUp.Invoke({270, 300, 0}); // the charge is emptied: a new one begins
    EXPECT_TRUE(Launcher(0)->m_Animator->GetBool("IsCharging"));
    EXPECT_FALSE(Launcher(2)->m_Animator->GetBool("IsCharging"));
    Frames(20);
    EXPECT_TRUE(Launcher(0)->m_Animator->GetBool("IsCharging")) << "nothing sets it back";
}

TEST_F(CharacterAnimationTest, TheGameStartSetsTheChargeSpeedAndHidesTheVisuals)
{
    // 6 units in 0.6 s is 10 units per second. ChargeSpeed is one over the charge time, so 1 /
    // 0.6, about 1.67.
    maxUnits->m_BaseValue = 6.0f; // a full charge in 0.6 s
    GameMode::onGamePhaseChanged.Invoke(GamePhase::GAME);
    // Hidden launchers are checked as well, since a later skin change can bring any of them into
    // view.
    for (int i = 0; i < LAUNCHERS; ++i)
    {
        EXPECT_FLOAT_EQ(Launcher(i)->m_Animator->GetFloat("ChargeSpeed"), 1.0f / 0.6f) << "launcher " << i;
        int active = 0;
        for (const auto& visual : Launcher(i)->m_ProjectileVisuals)
        {
            // Object and renderer are counted apart: six objects are active while every renderer
            // is off. That is why Shown reports none below although visuals are active.
            active += visual->gameObject()->activeSelf() ? 1 : 0;
            EXPECT_FALSE(visual->m_Renderer->IsEnabled());
        }
        EXPECT_EQ(active, 6) << "one visual per unit of the maximum burst";
    }
    EXPECT_EQ(Shown(0), "........");
}

TEST_F(CharacterAnimationTest, TheCannonLooksAlongTheShooterDuringTransitions)
{
    player->transform()->SetRotation(Euler(0, 30, 0));
    // The carrier's swing of 50 degrees differs from the shooter's 30, so a cannon that merely
    // followed its parents would miss the expected world rotation.
    swing->SetLocalRotation(Euler(0, 50, 0)); // the carrier's visual swinging to the travel direction
    GameMode::onGameSubPhaseChanged.Invoke(GameSubPhase::ROUND_TRANSITION);
    Frames(1);
    EXPECT_LT(Angle(canon->rotation(), Euler(0, 30, 0)), 0.01f);

    GameMode::onGameSubPhaseChanged.Invoke(GameSubPhase::ROUND_PLAY);
    Frames(1);
    // This compares the local rotation, unlike the world rotation above: after the transition the
    // cannon is carried by its parents again, at its own 10 degrees.
    EXPECT_LT(Angle(canon->localRotation(), Euler(0, 10, 0)), 0.01f) << "back to its rest";
}

TEST_F(CharacterAnimationTest, ADestroyedShooterAnimationHearsNothing)
{
    CharacterAnimation* gone = animation;
    // Cleared before the destruction so that the fixture's member does not dangle.
    animation = nullptr;
    scene().DestroyImmediate(gone);
    // Skin, charge and game phase are each raised after the destruction; a subscription left
    // behind would call into the destroyed component.
    player->SkinID.SetValue(1);
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(4);
    GameMode::onGamePhaseChanged.Invoke(GamePhase::GAME);
    // Shows that the skin listener was really removed, rather than left in place and doing
    // nothing.
    EXPECT_EQ(player->SkinID.OnValueChanged.Count(), 0u);
}
