// The charged-units visual: gathered allies become projectile visuals, hop into storage spots and
// vanish one per unit charged.
#include "FeverFixture.h"

#include "engine/math/Math.h"
#include "engine/render/Render.h"
#include "game/crowd/ChargedUnitsVisual.h"
#include "game/crowd/ProjectileVisual.h"

using namespace engine;

// Builds a player carrying a charged-units visual and drives it through its cycle: allies are
// spawned and stepped into the physics, FillUnits() puts a visual on each, PlaceUnitsInStorage()
// sends visuals hopping to the spots, and each m_OnUnitCharged call removes a stored one. The
// tests check that visuals are reused between gatherings, that surplus ones stay put, and that a
// new gathering overrides unfinished hops. Gathering has to come before placing, and placing
// before charging.
class ChargedUnitsVisualTest : public FeverFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because Build() needs its scene and player.
        FeverFixture::SetUp();
        Build(8);
    }

    void Build(int spots)
    {
        // Components are added before their fields are filled in, so lifecycle calls are held back
        // until the template, scan box and spots are all wired.
        scene().SuspendLifecycle();
        GameObject* ball = scene().CreateGameObject("Projectile");
        ball->transform()->SetParent(player->transform(), false);
        MeshRenderer* renderer = ball->AddComponent<MeshRenderer>();
        renderer->SetMesh(PrimitiveType::Capsule);
        ProjectileVisual* visual = ball->AddComponent<ProjectileVisual>();
        visual->m_Renderer = renderer;
        visual->m_Scale = Vector3(0.8f);
        charged = player->gameObject()->AddComponent<ChargedUnitsVisual>();
        charged->m_ProjectileVisual = visual;
        charged->m_ScanOffset = {0, 0, 4};
        charged->m_ScanSize = {12, 4, 8};
        for (int i = 0; i < spots; ++i)
        {
            Transform* spot = scene().CreateGameObject("Spot" + std::to_string(i))->transform();
            spot->SetParent(player->transform(), false);
            // Two columns of four for 8 spots: i = 5 gives x 2.5, z -0.5. No two spots coincide,
            // so a landed visual can match just one.
            spot->SetLocalPosition({i < spots / 2 ? -2.5f : 2.5f, 0.5f, static_cast<float>(i % 4) - 1.5f});
            charged->m_StoragePositions.push_back(spot);
        }
        scene().ResumeLifecycle();
    }

    // Every ally gone from the scene (back in its pool) before the next gathering.
    void Clear()
    {
        // Dead allies then go back to the pool without waiting out a death delay. The flag stays
        // set for the rest of the test.
        allies->DisableDeathTheatrics = true;
        allies->ClearUnits();
        Step(4); // the waiting list hands back a few per step
        // A fatal assertion leaves only this helper; the calling test carries on.
        ASSERT_EQ(allies->WaitingList().Count(), 0);
    }
    // `n` allies standing in a row inside the gathering box, and a step so the physics sees them.
    std::vector<Unit*> Gather(int n)
    {
        std::vector<Unit*> row;
        // Six to a row, one unit apart: i = 7 stands at x -1.5, z 3.
        for (int i = 0; i < n; ++i)
            row.push_back(allies->AddUnit({static_cast<float>(i % 6) - 2.5f, 0.5f, 2.0f + static_cast<float>(i / 6)},
                                          {0, 0, 1}, prefabs.m_AllyUnitPool.get(), true));
        Step();
        return row;
    }
    int Active() const
    {
        int n = 0;
        for (const auto& visual : charged->Projectiles())
            n += visual->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }

    // Set by Build() and owned by the player's GameObject; a second Build() replaces the pointer.
    ChargedUnitsVisual* charged = nullptr;
};

TEST_F(ChargedUnitsVisualTest, TheTemplateIsTheFirstVisualAndStartsHidden)
{
    ASSERT_EQ(charged->Projectiles().size(), 1u);
    EXPECT_EQ(Active(), 0);
}

TEST_F(ChargedUnitsVisualTest, AGatheringMakesAVisualOnEveryAlly)
{
    // The template serves the first ally and four clones serve the others, which makes 5.
    Gather(5);
    charged->FillUnits();
    ASSERT_EQ(charged->Projectiles().size(), 5u);
    Clear();

    const std::vector<Unit*> row = Gather(12);
    charged->FillUnits();
    ASSERT_EQ(charged->Projectiles().size(), 12u) << "7 clones more";
    EXPECT_EQ(Active(), 12);
    for (const Unit* ally : row)
    {
        int on = 0;
        for (const auto& visual : charged->Projectiles())
            on += Distance(visual->transform()->position(), ally->transform()->position()) < 1e-4f ? 1 : 0;
        EXPECT_EQ(on, 1) << "one visual stands on each ally";
    }
    for (const auto& visual : charged->Projectiles())
        EXPECT_EQ(visual->transform()->parent(), player->transform()) << "clones live beside the template";

    Clear();
    Gather(4);
    charged->FillUnits();
    EXPECT_EQ(charged->Projectiles().size(), 12u) << "visuals are kept";
    EXPECT_EQ(Active(), 4);
    // Visuals are reused from the front of the list, so the surplus is its tail.
    for (std::size_t i = 4; i < 12; ++i)
        EXPECT_FALSE(charged->Projectiles()[i]->gameObject()->activeSelf()) << "visual " << i;
}

TEST_F(ChargedUnitsVisualTest, EnemiesOutsideTheAllyLayerAreNotGathered)
{
    // Three allies and four enemies: a scan that ignored layers would show 7 visuals.
    Gather(3);
    for (int i = 0; i < 4; ++i)
        enemies->AddUnit({static_cast<float>(i) - 2.0f, 0.5f, 5.0f}, {0, 0, -1}, prefabs.m_EnemyUnitPool.get(), true);
    Step();
    charged->FillUnits();
    EXPECT_EQ(Active(), 3);
}

TEST_F(ChargedUnitsVisualTest, GatheredVisualsHopIntoTheSpotsAndVanishOnePerUnitCharged)
{
    Gather(12);
    charged->FillUnits();
    allies->ClearUnits();
    charged->PlaceUnitsInStorage();
    ASSERT_EQ(charged->StoredProjectiles().size(), 8u) << "one per spot";
    for (std::size_t i = 8; i < 12; ++i)
    {
        EXPECT_TRUE(charged->Projectiles()[i]->gameObject()->activeInHierarchy()) << "no spot: it stays";
        EXPECT_EQ(charged->Projectiles()[i]->transform()->parent(), player->transform());
    }

    // The hops: up and over, landing on the spots within 0.5 s + 0.5 s.
    const Vector3 start = charged->StoredProjectiles()[0]->transform()->position();
    float highest = start.y;
    // One frame at a time, so that the arc is sampled; running all 17 at once would show only the
    // landing.
    for (int i = 0; i < 17; ++i)
    {
        Frames(1);
        highest = std::max(highest, charged->StoredProjectiles()[0]->transform()->position().y);
    }
    // The limit is below the full height of 3 because frames need not fall on the peak.
    EXPECT_GT(highest, start.y + 2.0f) << "a jump of height 3";
    // World positions, since the spots are children of the player while stored visuals have no
    // parent.
    std::vector<Vector3> spots;
    for (const auto& spot : charged->m_StoragePositions)
        spots.push_back(spot->position());
    for (const auto& visual : charged->StoredProjectiles())
    {
        EXPECT_EQ(visual->transform()->parent(), nullptr) << "detached where it stood";
        int on = 0;
        for (const Vector3& spot : spots)
            on += Distance(visual->transform()->position(), spot) < 1e-3f ? 1 : 0;
        EXPECT_EQ(on, 1);
    }

    // Each unit charged removes one stored visual; the ones without a spot stay.
    for (int k = 1; k <= 10; ++k)
    {
        player->m_OnUnitCharged.Invoke(k);
        EXPECT_EQ(charged->StoredProjectiles().size(), static_cast<std::size_t>(std::max(0, 8 - k)));
        EXPECT_EQ(Active(), std::max(4, 12 - k));
    }
}

TEST_F(ChargedUnitsVisualTest, AGatheringDuringTheHopsKeepsItsVisualsOnTheAllies)
{
    Gather(12);
    charged->FillUnits();
    // The first allies must be out of the scene, or the second scan would gather them again.
    Clear();
    charged->PlaceUnitsInStorage();
    Frames(2); // the hops are under way or waiting for their delay
    const std::vector<Unit*> row = Gather(6);
    charged->FillUnits();
    Frames(20); // past every hop's end
    for (const Unit* ally : row)
    {
        int on = 0;
        // Hidden visuals are skipped: these six allies stand where the first six of the earlier
        // twelve stood, so a leftover position could match.
        for (const auto& visual : charged->Projectiles())
            on += visual->gameObject()->activeInHierarchy() &&
                          Distance(visual->transform()->position(), ally->transform()->position()) < 1e-3f
                      ? 1
                      : 0;
        EXPECT_EQ(on, 1) << "a hop of the earlier placement would have carried it off";
    }
}

TEST_F(ChargedUnitsVisualTest, WithoutSpotsNothingIsStored)
{
    // The component from SetUp() goes first, so that the player carries only the one without spots
    // when the charge event fires.
    scene().DestroyImmediate(charged);
    Build(0);
    Gather(3);
    charged->FillUnits();
    charged->PlaceUnitsInStorage();
    EXPECT_TRUE(charged->StoredProjectiles().empty());
    // Charging with nothing stored must leave the three gathered visuals showing.
    player->m_OnUnitCharged.Invoke(1);
    EXPECT_EQ(Active(), 3);
}

TEST_F(ChargedUnitsVisualTest, ItsRandomChoicesLeaveTheGamesStreamAlone)
{
    Gather(12);
    charged->FillUnits();
    // Taken after FillUnits(), so the comparison covers placing and charging. One draw from the
    // shared generator would change its state and shift every later draw in the game.
    const Random::State before = Random::GetState();
    charged->PlaceUnitsInStorage();
    player->m_OnUnitCharged.Invoke(1);
    player->m_OnUnitCharged.Invoke(2);
    EXPECT_EQ(Random::GetState(), before);
}
