// The shooter's fever and visuals as content ships them, and the visuals content loading refuses.
#include "CrowdFixture.h"

#include "engine/render/Render.h"
#include "game/crowd/CharacterAnimation.h"
#include "game/crowd/ChargedUnitsVisual.h"
#include "game/crowd/FeverVisual.h"
#include "game/crowd/PlayerFever.h"
#include "game/crowd/PlayerVisualLauncher.h"
#include "game/crowd/ProjectileVisual.h"

using namespace engine;

// Reads the prefab directly, without spawning it, so the values checked are the ones stored in
// content. Lookups are asserted before they are dereferenced, so a missing component ends the test
// with a message instead of a crash.
TEST(ShooterVisualsContentTest, TheShooterCarriesFeverThreeLauncherSkinsAndTheStorageSpots)
{
    const GameObject* shooter = ShippedContent().FindPrefab("Shooter");
    ASSERT_NE(shooter, nullptr);
    const PlayerFever* fever = shooter->GetComponent<PlayerFever>();
    ASSERT_NE(fever, nullptr);
    EXPECT_EQ(fever->m_ChargeType, PlayerFever::FeverChargeType::KILLS);
    // Only a lower bound, which leaves the charge free to be tuned.
    EXPECT_GE(fever->m_RequiredCharge, 1);
    const FeverVisual* feverVisual = shooter->GetComponent<FeverVisual>();
    ASSERT_NE(feverVisual, nullptr);
    // The visual has to point at the fever on this same prefab.
    EXPECT_EQ(feverVisual->m_PlayerFever.Get(), fever);
    EXPECT_EQ(feverVisual->m_FXActivations.size(), 2u);

    const CharacterAnimation* animation = shooter->GetComponent<CharacterAnimation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->m_Launchers.size(), 3u);
    int shownAtStart = 0;
    for (const auto& launcher : animation->m_Launchers)
    {
        ASSERT_NE(launcher.Get(), nullptr);
        // Reads the launcher's own active flag, which does not depend on its parents.
        shownAtStart += launcher->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(launcher->m_ProjectileVisuals.size(), 10u) << launcher->GetObjectName();
        for (const auto& visual : launcher->m_ProjectileVisuals)
        {
            ASSERT_NE(visual.Get(), nullptr);
            EXPECT_FALSE(visual->m_Renderer->IsEnabled()) << "nothing is charged before the first press";
        }
    }
    EXPECT_EQ(shownAtStart, 1) << "skin 0 only";
    EXPECT_NE(animation->m_Canon.Get(), nullptr);

    const ChargedUnitsVisual* charged = shooter->GetComponent<ChargedUnitsVisual>();
    ASSERT_NE(charged, nullptr);
    EXPECT_EQ(charged->m_StoragePositions.size(), 12u);
    EXPECT_NE(charged->m_ProjectileVisual.Get(), nullptr);
}

// Feeds the loader one small prefab per case and expects a single fault, compared word for word.
// The text includes the file, the path to the offending field and what was expected there, so
// rewording a loader message means updating this table.
TEST(ShooterVisualsContentTest, LoadingRefusesVisualsTheAnimationCouldNotDrive)
{
    struct Case
    {
        const char* components;
        const char* fault;
    };
    // The first animator declares two of the three parameters, so the fault names the one left
    // out, "ChargeSpeed". Its path says components/1 because the launcher comes second, after the
    // animator; in the other cases the faulty component stands alone at index 0.
    const Case cases[] = {
        {R"([{"type": "Animator", "id": "a", "controller": {"parameters": [{"name": "Shoot", "type": "Trigger"},
               {"name": "IsCharging", "type": "Bool"}]}},
             {"type": "PlayerVisualLauncher", "m_Animator": {"component": "a"}}])",
         "prefabs/Launcher.json: /root/components/1/m_Animator: a launcher animator without the parameter "
         "\"ChargeSpeed\"; expected an animator declaring the trigger \"Shoot\", the float \"ChargeSpeed\" and the "
         "bool \"IsCharging\""},
        {R"([{"type": "PlayerVisualLauncher"}])",
         "prefabs/Launcher.json: /root/components/0/m_Animator: a launcher without an animator; expected the "
         "launcher's Animator component"},
        {R"([{"type": "ProjectileVisual"}])",
         "prefabs/Launcher.json: /root/components/0/m_Renderer: a projectile visual without a renderer to show; "
         "expected a MeshRenderer component"},
        {R"([{"type": "CharacterAnimation", "m_Launchers": []}])",
         "prefabs/Launcher.json: /root/components/0/m_Launchers: a shooter animation without launchers (no skin "
         "could show); expected one PlayerVisualLauncher per skin"},
        {R"([{"type": "ChargedUnitsVisual"}])",
         "prefabs/Launcher.json: /root/components/0/m_ProjectileVisual: no projectile visual to copy for the "
         "gathered allies; expected a ProjectileVisual component (the template)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.components);
        // A new database for each case, since all of them load the same file name.
        AssetDatabase db;
        // The case supplies only the component array; the text around it completes the prefab, as
        // in {"root": {"components": [...]}}.
        const ContentFaults faults =
            db.LoadFiles({{"prefabs/Launcher.json", std::string(R"({"root": {"components": )") + c.components + "}}"}});
        // Asserted because the next line reads the first fault.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].ToString(), c.fault);
    }
}
