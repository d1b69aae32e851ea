// Obstacles kill what reaches them; a breakable one loses the life of every unit that hits it and
// breaks once when its health is used up; bonus chests turn hits into coins; the end wall opens
// when enough projectiles press against it at once.
#include "EffectorsFixture.h"

#include "engine/render/Render.h"
#include "game/flow/GameMode.h"
#include "game/interactables/AttackableVisual.h"
#include "game/interactables/BonusLevelChest.h"
#include "game/interactables/EndWall.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{
// Sends units into obstacles, chests and end walls, steps the game and checks who is left alive,
// what health, coins or count is shown and whether the object still stands. A breakable box is the
// common piece: the stack and chest fixtures derive from the obstacle one and hang a sinking stack
// or a coin counter on such a box. The builders set fields while the lifecycle is held, so
// components wake fully set up. Obstacles do nothing until StartRound has numbered them and handed
// them to the controller. End walls count through their own trigger box and need no round.
class ObstacleTest : public EffectorsFixture
{
protected:
    // A health of 0 makes an obstacle that never breaks, and without a breakEffect it breaks with
    // nothing to show. The label is filled from the health when the obstacle wakes, so it can be
    // read before any round starts.
    AttackableObstacle* MakeBreakable(float z, int32_t health, Vector3 size = {4.0f, 2.0f, 0.4f},
                                      ParticleSystem* breakEffect = nullptr)
    {
        return Author([&] {
            auto* o = Zone<AttackableObstacle>("Breakable", z, 0.0f, size);
            o->m_Health = health;
            o->m_OnDeathParticlesPrefab = breakEffect;
            GameObject* label = scene().CreateGameObject("Health");
            label->transform()->SetParent(o->transform(), false);
            o->m_HealthText = label->AddComponent<Text>();
            return o;
        });
    }
    // Asks the units themselves, dead ones included, whereas the allies' CurrentUnitCount tells
    // only how many the crowd still holds.
    int Alive(const std::vector<Unit*>& units)
    {
        int n = 0;
        for (Unit* u : units)
            n += u->IsAlive() ? 1 : 0;
        return n;
    }
};

TEST_F(ObstacleTest, AnObstacleKillsEveryUnitThatReachesIt)
{
    Obstacle* wall = Author([&] { return Zone<Obstacle>("Obstacle", 5.0f); });
    StartRound({wall});
    std::vector<Unit*> units = {Ally({0.0f, 0.0f, 0.0f}), Ally({1.0f, 0.0f, -1.0f})};
    units[1]->m_MaxLife = 5;
    // Init fills the current life from the new maximum. This unit has 5 lives and must still die
    // at once: a plain obstacle kills whatever the life.
    units[1]->Init();
    // 2 s at 5 units/s is 10 units of walking, enough for the unit that starts at z = -1 to reach
    // the obstacle at 5.
    Step(100);
    EXPECT_EQ(Alive(units), 0);
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
}

// A unit costs the obstacle as much health as it has life: 3 - 2 = 1 after the first unit, 1 - 1 =
// 0 after the second, so the hits reported are 2 and 1 and the break comes once.
TEST_F(ObstacleTest, ABreakableObstacleBreaksOnceItsHealthIsUsedUp)
{
    AttackableObstacle* obstacle = MakeBreakable(5.0f, 3);
    EXPECT_EQ(obstacle->m_HealthText->text(), "3");
    int broke = 0;
    std::vector<int32_t> hits;
    obstacle->m_OnDeathEvent.Add([&] { ++broke; });
    obstacle->onTakenDamage.Add([&](int32_t d) { hits.push_back(d); });
    StartRound({obstacle});
    // A unit of life 2, then two of life 1, one after another.
    Unit* first = Ally({0.0f, 0.0f, 0.0f});
    first->m_MaxLife = 2;
    first->Init();
    // 1.5 s carries a unit 7.5 units, past the obstacle at 5, so each unit has met it before the
    // next is sent.
    Step(75);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(obstacle->CurrentHealth(), 1);
    EXPECT_EQ(obstacle->m_HealthText->text(), "1");
    Unit* second = Ally({0.0f, 0.0f, 0.0f});
    Step(75);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(broke, 1);
    EXPECT_EQ(hits, (std::vector<int32_t>{2, 1}));
    EXPECT_FALSE(obstacle->gameObject()->activeSelf());
    // The way is open.
    Unit* third = Ally({0.0f, 0.0f, 0.0f});
    Step(75);
    EXPECT_TRUE(third->IsAlive());
    // Beyond 6 the unit has walked through the place where the obstacle stood, not merely stopped
    // short of it.
    EXPECT_GT(third->Transform()->position().z, 6.0f);
    // Enabled again, it has its full health.
    obstacle->gameObject()->SetActive(true);
    EXPECT_EQ(obstacle->CurrentHealth(), 3);
}

TEST_F(ObstacleTest, ABreakableObstacleBrokenInAStepSparesTheUnitsAfterTheBreakingOne)
{
    // The allies' own check would also hit the obstacle and blur which units the controller's
    // single pass took.
    OnlyTheControllerApplies();
    // Five units inside at once, health 2: the second unit breaks it in the step they are armed.
    AttackableObstacle* obstacle = MakeBreakable(0.0f, 2, {6.0f, 2.0f, 2.0f});
    int broke = 0;
    obstacle->m_OnDeathEvent.Add([&] { ++broke; });
    StartRound({obstacle});
    std::vector<Unit*> units;
    // At x from -2 to 2 all five stand within the zone's half width of 3, and having been spawned
    // together they become vulnerable in the same step.
    for (int i = 0; i < 5; ++i)
        units.push_back(StandingAlly({-2.0f + static_cast<float>(i), 0.0f, 0.0f}));
    Arm();
    EXPECT_EQ(broke, 1);
    // Each unit has life 1, so health goes 2, 1, 0 and stays there; the other three of the five
    // are in the same query but must not be touched once the obstacle is broken.
    EXPECT_EQ(obstacle->CurrentHealth(), 0);
    EXPECT_EQ(Alive(units), 3);
    EXPECT_FALSE(obstacle->gameObject()->activeSelf());
}

// Starting health 0 means unbreakable, not already broken: the units die on it, but the death
// event never fires and the object stays active.
TEST_F(ObstacleTest, AnIndestructibleObstacleAbsorbsForEver)
{
    AttackableObstacle* obstacle = MakeBreakable(3.0f, 0);
    int broke = 0;
    obstacle->m_OnDeathEvent.Add([&] { ++broke; });
    StartRound({obstacle});
    for (int i = 0; i < 6; ++i)
        Ally({-2.0f + 0.8f * static_cast<float>(i), 0.0f, 0.0f});
    Step(100);
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
    EXPECT_EQ(broke, 0);
    EXPECT_TRUE(obstacle->gameObject()->activeSelf());
}

TEST_F(ObstacleTest, ABreakingObstacleShowsItsEffectMadeInAdvanceWhereItStood)
{
    // The template: a particle system in a prefab store, never woken, removing itself when done.
    Scene store("Templates");
    auto* puff = store.CreateGameObject("Puff")->AddComponent<ParticleSystem>();
    // It emits for 0.05 s and its particles live 0.2 s, so the effect is over about a quarter of a
    // second after the break.
    puff->duration = 0.05f;
    puff->startLifetime = {0.2f, 0.2f};
    // A copy left to this setting would destroy itself after playing; the checks at the end want
    // it hidden and kept.
    puff->stopAction = ParticleStopAction::Destroy;
    AttackableObstacle* obstacle = MakeBreakable(5.0f, 1, {4.0f, 2.0f, 0.4f}, puff);
    // Moved after it woke and made its effect, so the effect can only be in the right place if it
    // is positioned at the break.
    obstacle->transform()->SetPosition({1.5f, 0.0f, 5.0f});
    // Copies of the template: all of them, or only those shown.
    auto copies = [&](bool shownOnly) {
        std::vector<ParticleSystem*> systems;
        // Inactive objects are included, since the waiting effect is hidden. The template lives in
        // another scene and is therefore not counted.
        scene().FindObjectsOfType(systems, true);
        std::vector<ParticleSystem*> found;
        for (ParticleSystem* ps : systems)
            if (ps->GetObjectName().rfind("Puff", 0) == 0 && (!shownOnly || ps->gameObject()->activeInHierarchy()))
                found.push_back(ps);
        return found;
    };
    ASSERT_EQ(copies(false).size(), 1u) << "the effect is made with the obstacle, not at the break";
    EXPECT_TRUE(copies(true).empty()) << "and kept out of sight";
    ParticleSystem* effect = copies(false)[0];

    StartRound({obstacle});
    Ally({1.5f, 0.0f, 0.0f});
    // Stops on the frame of the break, because the effect is short and would be over if the test
    // simply waited the full 2 s.
    for (int i = 0; i < 100 && obstacle->gameObject()->activeSelf(); ++i)
        Step();
    ASSERT_FALSE(obstacle->gameObject()->activeSelf());
    ASSERT_EQ(copies(false).size(), 1u) << "breaking makes no new copy";
    ASSERT_EQ(copies(true).size(), 1u);
    EXPECT_EQ(effect->transform()->position(), obstacle->transform()->position());
    EXPECT_TRUE(effect->isPlaying());

    Step(100); // its particles have died: hidden again, not destroyed by the template's stop action
    EXPECT_TRUE(copies(true).empty());
    EXPECT_EQ(copies(false).size(), 1u);

    Destroy(obstacle->gameObject());
    Step();
    EXPECT_TRUE(copies(false).empty()) << "the effect is destroyed with its obstacle";
}

// The visual can follow either a plain Attackable or an obstacle; each test passes the one it uses
// and null for the other.
class VisualTest : public ObstacleTest
{
protected:
    // A stack under `root` whose 4 markers stand 0.5 apart, from the top state (0) down.
    AttackableVisual* MakeVisual(GameObject* root, Attackable* attackable, AttackableObstacle* obstacle)
    {
        return Author([&] {
            GameObject* steps = scene().CreateGameObject("Steps");
            steps->transform()->SetParent(root->transform(), false);
            auto* visual = root->AddComponent<AttackableVisual>();
            visual->m_Attackable = attackable;
            visual->m_Obstacle = obstacle;
            visual->m_StepsParent = steps->transform();
            visual->m_MoveEase = Ease::Linear;
            for (int i = 0; i < 4; ++i)
            {
                GameObject* marker = scene().CreateGameObject("Step");
                marker->transform()->SetParent(steps->transform(), false);
                // Marker i stands 0.5 × i above the root, which is also how far the stack sinks to
                // reach step i, so that marker comes down to the root's own height.
                marker->transform()->SetLocalPosition({0.0f, 0.5f * static_cast<float>(i), 0.0f});
                visual->m_Steps.push_back(marker->transform());
            }
            return visual;
        });
    }
    // World height, not local: it equals the depth sunk only when the root is at height 0, so the
    // obstacle test subtracts from the obstacle's own height.
    static float Height(const AttackableVisual* v) { return v->m_StepsParent->position().y; }
};

TEST_F(VisualTest, TheStackSinksOneMarkerPerShareOfLifeLostAndNeverRises)
{
    struct Case
    {
        int32_t lifeAfterHit;
        int32_t step;  // reached after the hit
        float height;  // of the stack once the move is over
    };
    // Max life 8 over 4 markers: 8 → step 0, 5 → ceil(2.5) = 3 → step 1, 4 → step 2, 1 → step 3;
    // 0 → step 4, past the last marker: no move. Healing does not raise it.
    const std::vector<Case> hits = {{8, 0, 0.0f}, {5, 1, -0.5f}, {4, 2, -1.0f}, {6, 2, -1.0f}, {1, 3, -1.5f},
                                    {0, 3, -1.5f}};
    GameObject* root = scene().CreateGameObject("Tower");
    auto* tower = root->AddComponent<Attackable>();
    tower->m_MaxLife = 8;
    tower->Init();
    AttackableVisual* visual = MakeVisual(root, tower, nullptr);
    // The cases run in order on one stack, each starting from the last one's step. Life 6 after 4
    // would be step 1 by itself, since ceil(6 × 4 / 8) = 3 and 4 - 3 = 1, but the stack is already
    // at 2 and stays there.
    for (const Case& c : hits)
    {
        // Life is set directly, one above the wanted value, so that a hit of 1 lands exactly on
        // it; for the last case that means 1, then 0.
        tower->CurrentLife = c.lifeAfterHit + 1; // alive, so the hit of 1 is taken
        tower->TakeDamage(1);
        EXPECT_EQ(visual->LastStep(), c.step) << "life " << c.lifeAfterHit;
        for (int i = 0; i < 20; ++i)
            loop->Tick(0.02f); // 0.4 s: past the 0.3 s move
        EXPECT_NEAR(Height(visual), c.height, 1e-4f) << "life " << c.lifeAfterHit;
    }
}

TEST_F(VisualTest, ABreakableObstacleStepsDownAsUnitsHitIt)
{
    AttackableObstacle* obstacle = MakeBreakable(5.0f, 8);
    AttackableVisual* visual = MakeVisual(obstacle->gameObject(), nullptr, obstacle);
    StartRound({obstacle});
    Unit* u = Ally({0.0f, 0.0f, 0.0f});
    u->CurrentLife = 3; // health 8 → 5: step 1
    const float top = Height(visual);
    bool between = false; // seen part way down: the stack moves over frames
    // The unit arrives about 1 s in, which leaves some 0.5 s of the 1.5 s for the 0.3 s move to
    // finish.
    for (int i = 0; i < 75; ++i)
    {
        Step();
        // The move is 0.5 long, so a height between 0.01 and 0.49 below the top is neither the
        // start nor the end; a stack that jumped would never be seen there.
        between = between || (Height(visual) < top - 0.01f && Height(visual) > top - 0.49f);
    }
    EXPECT_TRUE(between);
    EXPECT_EQ(visual->LastStep(), 1);
    // The stack moved down over frames to the marker's depth below the obstacle.
    EXPECT_NEAR(Height(visual), obstacle->transform()->position().y - 0.5f, 1e-4f);
    EXPECT_FALSE(visual->MoveDownTween().IsActive());
}

// The hit box is a child of the chest, so breaking it can switch the box off while the chest and
// its counter stay in the scene.
class ChestTest : public ObstacleTest
{
protected:
    BonusLevelChest* MakeChest(float z, int32_t coinPerDamage, int32_t health)
    {
        return Author([&] {
            GameObject* root = scene().CreateGameObject("Chest");
            root->transform()->SetPosition({0.0f, 0.0f, z});
            AttackableObstacle* box = Zone<AttackableObstacle>("Hitbox", z);
            box->m_Health = health;
            // The box already stands at world z, so it keeps its world position when parented;
            // taken as local, that position would be added to the root's and a box meant for 5
            // would end up at 10.
            box->transform()->SetParent(root->transform(), true);
            m_Box = box;
            GameObject* counter = scene().CreateGameObject("Counter");
            counter->transform()->SetParent(root->transform(), false);
            auto* chest = root->AddComponent<BonusLevelChest>();
            chest->m_CoinPerDamageTaken = coinPerDamage;
            chest->m_AttackableComponent = box;
            chest->m_CoinUIObject = counter;
            chest->m_CoinDisplay = counter->AddComponent<Text>();
            chest->m_FX = root->AddComponent<ParticleSystem>();
            // Otherwise the effect might be playing from the start, and finding it playing later
            // would not prove that a hit began it.
            chest->m_FX->playOnAwake = false;
            auto* animator = root->AddComponent<Animator>();
            animator->AddParameter("Hit", AnimatorControllerParameterType::Trigger);
            chest->m_Animator = animator;
            return chest;
        });
    }
    AttackableObstacle* m_Box = nullptr;
};

// Coins are the damage times the rate: a unit of life 7 at 2 coins a point gives 14, and one of
// life 1 brings it to 16. The box has health 0, so it goes on paying without breaking.
TEST_F(ChestTest, AChestEarnsCoinsForEveryPointOfDamage)
{
    BonusLevelChest* chest = MakeChest(5.0f, 2, 0);
    EXPECT_EQ(chest->m_CoinDisplay->text(), "0");
    StartRound({m_Box});
    Unit* u = Ally({0.0f, 0.0f, 0.0f});
    u->CurrentLife = 7;
    Step(75);
    EXPECT_EQ(chest->Coin, 14);
    EXPECT_EQ(chest->m_CoinDisplay->text(), "14");
    EXPECT_TRUE(chest->m_FX->isPlaying());
    EXPECT_TRUE(chest->m_Animator->IsTriggerSet("Hit"));
    Ally({0.5f, 0.0f, 0.0f});
    Step(75);
    EXPECT_EQ(chest->Coin, 16);
}

TEST_F(ChestTest, ABrokenChestKeepsItsCoinsAndTheCounterGoesWhenTheLevelIsWon)
{
    BonusLevelChest* chest = MakeChest(5.0f, 3, 2);
    StartRound({m_Box});
    for (int i = 0; i < 3; ++i)
        Ally({-1.0f + static_cast<float>(i), 0.0f, 0.0f});
    Step(100);
    EXPECT_FALSE(m_Box->gameObject()->activeSelf()) << "broken";
    EXPECT_TRUE(chest->gameObject()->activeInHierarchy()) << "the chest itself stays to be counted";
    // Only the two points of health pay, at 3 coins each: the third unit finds the box broken and
    // adds nothing, so the total is 6 and not 9.
    EXPECT_EQ(chest->Coin, 6);
    // The counter must react to the success phase alone, so another phase is announced first and
    // must leave it showing.
    StarterKit::GameMode::onGamePhaseChanged.Invoke(StarterKit::GamePhase::GAME);
    EXPECT_TRUE(chest->m_CoinUIObject->activeSelf());
    StarterKit::GameMode::onGamePhaseChanged.Invoke(StarterKit::GamePhase::SUCCESS);
    EXPECT_FALSE(chest->m_CoinUIObject->activeSelf());
    // Shown again when the chest is next enabled.
    chest->SetEnabled(false);
    chest->SetEnabled(true);
    EXPECT_TRUE(chest->m_CoinUIObject->activeSelf());
}

// Ally units play the projectiles here: the wall counts whatever is on the layers of its mask, and
// the mask is set to theirs.
class EndWallTest : public EffectorsFixture
{
protected:
    EndWall* MakeWall(uint32_t required)
    {
        return Author([&] {
            GameObject* g = scene().CreateGameObject("EndWall");
            g->transform()->SetPosition({0.0f, 0.0f, 0.0f});
            auto* box = g->AddComponent<BoxCollider>();
            box->SetSize({6.0f, 2.0f, 2.0f});
            // The wall's object stands on the ground at height 0, so the 2-high box is raised by 1
            // to rest on it.
            box->SetCenter({0.0f, 1.0f, 0.0f});
            box->SetTrigger(true);
            auto* wall = g->AddComponent<EndWall>();
            wall->m_TriggerBox = box;
            wall->m_ProjectileLayer = 1u << CrowdLayers::ALLY_UNIT;
            wall->m_RequiredProjectile = required;
            // From pure blue to pure red, so the red channel reads directly as the share of the
            // required count and the blue as what is left.
            wall->m_BaseColor = {0.0f, 0.0f, 1.0f, 1.0f};
            wall->m_EndColor = {1.0f, 0.0f, 0.0f, 1.0f};
            wall->m_Renderer = g->AddComponent<MeshRenderer>();
            GameObject* label = scene().CreateGameObject("Count");
            label->transform()->SetParent(g->transform(), false);
            wall->m_ProjectileCountDisplay = label->AddComponent<Text>();
            return wall;
        });
    }
    // The wall tints its renderer through a property block, so the colour is read back from there
    // and not from a material.
    static Color WallColor(const EndWall* wall)
    {
        MaterialPropertyBlock block;
        wall->m_Renderer->GetPropertyBlock(block);
        return block.GetColor("_Color");
    }
};

TEST_F(EndWallTest, TheWallOpensWhenEnoughProjectilesPressAtOnce)
{
    EndWall* wall = MakeWall(3);
    EXPECT_EQ(wall->m_ProjectileCountDisplay->text(), "0 / 3");
    Unit* a = StandingAlly({-1.0f, 0.0f, 0.0f});
    StandingAlly({1.0f, 0.0f, 0.0f});
    // One step is enough: unlike a gate, the wall counts units still under their spawn protection.
    Step();
    EXPECT_EQ(wall->ProjectileCount(), 2u);
    EXPECT_EQ(wall->m_ProjectileCountDisplay->text(), "2 / 3");
    EXPECT_NEAR(WallColor(wall).r, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(WallColor(wall).b, 1.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(wall->gameObject()->activeSelf());
    // A count of what is there now, not a running total.
    a->Transform()->SetPosition({-1.0f, 0.0f, -10.0f});
    Step();
    EXPECT_EQ(wall->m_ProjectileCountDisplay->text(), "1 / 3");
    a->Transform()->SetPosition({-1.0f, 0.0f, 0.0f});
    // With the first unit back in place this makes three inside at the same moment, which is what
    // opens the wall.
    StandingAlly({0.0f, 0.0f, 0.5f});
    Step();
    EXPECT_FALSE(wall->gameObject()->activeSelf()) << "opened";
    EXPECT_EQ(wall->m_ProjectileCountDisplay->text(), "3 / 3");
    // Shown again, it counts afresh.
    wall->Enable();
    // The three units have not moved, so a fresh count reaches 3 again in one step and the wall
    // closes no longer than that.
    Step();
    EXPECT_FALSE(wall->gameObject()->activeSelf());
}

// The zone stays where its box stands in front of the wall however the wall's arena is turned.
TEST_F(EndWallTest, AWallInATurnedArenaCountsInFrontOfItself)
{
    for (const float heading : {90.0f, 180.0f})
    {
        SCOPED_TRACE(testing::Message() << "heading " << heading);
        // Starts from an empty game, so the units of the previous heading cannot add to this
        // count.
        RebuildAll();
        EndWall* wall = MakeWall(3);
        Transform* t = wall->transform();
        t->SetRotation(Euler(0.0f, heading, 0.0f));
        // 1.5 in front of the wall, whose own forward points away from the oncoming crowd.
        wall->m_TriggerBox->SetCenter({0.0f, 1.0f, -1.5f});
        // The units are placed through the wall's own transform. At heading 180 they stand at z =
        // 1.5, while a box that ignored the turn would reach only from z = -2.5 to -0.5 and count
        // none.
        for (const float x : {-1.0f, 0.0f, 1.0f})
            StandingAlly(t->TransformPoint({x, 0.0f, -1.5f}));
        Step();
        EXPECT_EQ(wall->m_ProjectileCountDisplay->text(), "3 / 3");
        EXPECT_FALSE(wall->gameObject()->activeSelf()) << "opened";
    }
}

// With 0 required the share would be 0 / 0, so this case is settled apart: the wall has its end
// colour before any step and opens on the first one with nobody near.
TEST_F(EndWallTest, AWallThatNeedsNoProjectileIsOpen)
{
    EndWall* wall = MakeWall(0);
    const Color before = WallColor(wall);
    EXPECT_EQ(before.r, 1.0f) << "the end colour: nothing more is needed";
    EXPECT_EQ(before.b, 0.0f);
    Step();
    EXPECT_FALSE(wall->gameObject()->activeSelf());
    EXPECT_EQ(wall->m_ProjectileCountDisplay->text(), "0 / 0");
}
} // namespace
