// Fever in the shooter sandbox, played like a player would: bursts into the guard group fill the
// meter, the blaze lights up, and the next release sends a giant out with the burst.
#include "ShooterSandboxFixture.h"

#include "game/crowd/CharacterAnimation.h"
#include "game/crowd/ChargedUnitsVisual.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/FeverVisual.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/crowd/PlayerVisualLauncher.h"
#include "game/crowd/ProjectileVisual.h"
#include "game/crowd/Unit.h"

#include <algorithm>

using namespace engine;

using FeverSandboxTest = ShooterSandboxFixture;

namespace
{
int LiveGiants(const CrowdController& allies)
{
    int n = 0;
    for (int i = 0; i < allies.CurrentUnitCount(); ++i)
        n += allies.Storage().GetUnit(i)->CurrentLife > 1 ? 1 : 0;
    return n;
}
} // namespace

TEST_F(FeverSandboxTest, BurstsIntoTheGuardsFillFeverAndTheNextReleaseFiresAGiant)
{
    PlayerFever* fever = sandbox->fever.Get();
    ASSERT_NE(fever, nullptr);
    // Two full bursts into the guards.
    for (int burst = 0; burst < 2; ++burst)
    {
        Down({270, 700});
        Frames(160);
        Up({270, 700});
        Frames(5);
    }
    int frames = 0;
    while (!fever->IsFeverEnabled() && frames < 900)
    {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(fever->IsFeverEnabled()) << "kills " << 60 - sandbox->enemies->CurrentUnitCount() << ", meter "
                                         << fever->CurrentFeverCharge();
    EXPECT_EQ(LiveGiants(*sandbox->allies), 0);
    const FeverVisual* visual = sandbox->player->GetComponent<FeverVisual>();
    ASSERT_NE(visual, nullptr);
    Frames(20);
    for (const FXActivation& a : visual->m_FXActivations)
    {
        EXPECT_TRUE(a.m_ParticleSystem->isPlaying()) << "the sparks and the blaze";
        EXPECT_GT(a.m_ParticleSystem->particleCount(), 0);
    }
    Down({270, 700});
    Frames(30);
    Up({270, 700});
    EXPECT_EQ(LiveGiants(*sandbox->allies), 1) << "the giant leaves at once, the burst after its delay";
    EXPECT_FALSE(fever->IsFeverEnabled());
}

TEST_F(FeverSandboxTest, TheLauncherShowsItsChargeAndRecoilsOnTheShot)
{
    const CharacterAnimation* animation = sandbox->player->GetComponent<CharacterAnimation>();
    ASSERT_NE(animation, nullptr);
    const PlayerVisualLauncher* launcher = animation->m_Launchers[0].Get();
    ASSERT_TRUE(launcher->gameObject()->activeInHierarchy()) << "skin 0";
    auto shown = [&] {
        int n = 0;
        for (const auto& visual : launcher->m_ProjectileVisuals)
            n += visual->IsShown() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0) << "nothing charged yet";
    Down({270, 700});
    Frames(12); // 0.2 s at 12 units/s: the steep start of the charge curve gives 3 units
    EXPECT_EQ(shown(), Player::ChargeToBurstCount(sandbox->player->GetAdaptedCharge()));
    EXPECT_GE(shown(), 2);
    Frames(60);
    EXPECT_EQ(shown(), 10) << "the launcher holds ten";
    Up({270, 700});
    Frame();
    EXPECT_TRUE(launcher->m_Animator->IsPlaying("Shot")) << "the recoil";
    EXPECT_LT(shown(), 3) << "the fire emptied the charge";
}

namespace
{
// What a run of the sandbox leaves in the game: every unit's position and life, the meter and the
// shared random generator's position.
struct Outcome
{
    std::vector<Vector3> allies, enemies;
    std::vector<int32_t> lives;
    float fever = 0.0f;
    Random::State random;
};

// The sandbox played by a fixed script: two bursts into the guards, fever filling, a release that
// sends the giant, a gathering and a storage placement. With `withVisuals` false the shooter's
// launchers, its fever visual, its animation and its charged-units visual are removed first.
Outcome Play(bool withVisuals)
{
    Time::Reset();
    Random::InitState(99);
    Input::Reset();
    Screen::SetSize(540, 960);
    Canvas::SetScreenSize({540, 960});
    Scene scene("Presentation");
    Scene::SetActive(&scene);
    FrameLoop loop(scene);
    EventSystem events(&scene);
    std::string error;
    auto sandbox = varnock::devtools::BuildShooterSandbox(scene, loop, {}, error);
    EXPECT_NE(sandbox, nullptr) << error;
    Player* player = sandbox->player.Get();
    ChargedUnitsVisual* charged = player->GetComponent<ChargedUnitsVisual>();
    if (!withVisuals)
    {
        std::vector<PlayerVisualLauncher*> launchers;
        player->GetComponentsInChildren(launchers, true);
        for (PlayerVisualLauncher* launcher : launchers)
            scene.DestroyImmediate(launcher->gameObject());
        scene.DestroyImmediate(player->GetComponent<CharacterAnimation>());
        scene.DestroyImmediate(player->GetComponent<FeverVisual>());
        scene.DestroyImmediate(charged);
        charged = nullptr;
    }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
        {
            Input::BeginFrame();
            loop.Tick(1.0f / 60.0f);
        }
    };
    auto press = [&](int hold) {
        Input::PointerDown({270, 700});
        events.PointerDown({270, 700});
        frames(hold);
        Input::PointerUp({270, 700});
        events.PointerUp({270, 700});
    };
    press(160);
    frames(45);
    if (charged)
    {
        charged->FillUnits(); // as the runner end line would, with the first burst in the box
        EXPECT_GT(charged->Projectiles().size(), 10u);
    }
    press(160);
    frames(400);
    press(30);
    frames(20);
    if (charged)
    {
        charged->PlaceUnitsInStorage(); // as the arrival after a runner section would
        EXPECT_EQ(charged->StoredProjectiles().size(), 12u);
    }
    press(60);
    frames(120);

    Outcome out;
    for (int i = 0; i < sandbox->allies->CurrentUnitCount(); ++i)
    {
        out.allies.push_back(sandbox->allies->Storage().GetUnit(i)->transform()->position());
        out.lives.push_back(sandbox->allies->Storage().GetUnit(i)->CurrentLife);
    }
    for (int i = 0; i < sandbox->enemies->CurrentUnitCount(); ++i)
        out.enemies.push_back(sandbox->enemies->Storage().GetUnit(i)->transform()->position());
    out.fever = sandbox->fever->CurrentFeverCharge();
    out.random = Random::GetState();
    GameInput::OnInputDown.Clear();
    sandbox.reset();
    Scene::SetActive(nullptr);
    return out;
}
} // namespace

// Everything the launchers, the fever visual, the animation and the charged-units visual do is
// presentation: without them the same script plays the same game, unit for unit.
TEST(FeverPresentationTest, TheShootersVisualsNeverChangeTheGame)
{
    const Outcome with = Play(true);
    const Outcome without = Play(false);
    ASSERT_GT(with.allies.size(), 0u);
    EXPECT_EQ(with.lives, without.lives);
    EXPECT_EQ(with.allies, without.allies);
    EXPECT_EQ(with.enemies, without.enemies);
    EXPECT_EQ(with.fever, without.fever);
    EXPECT_EQ(with.random, without.random);
    EXPECT_TRUE(std::count_if(with.lives.begin(), with.lives.end(), [](int32_t life) { return life > 1; }) > 0)
        << "the run includes a giant";
}
