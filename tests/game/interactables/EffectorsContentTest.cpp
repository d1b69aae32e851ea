// The shipped gates, obstacles, chest and end wall: they load with their labels and work when
// placed in a scene; content the effectors cannot use is refused with where and what.
#include "EffectorsFixture.h"

#include "engine/render/Render.h"
#include "game/interactables/AttackableVisual.h"
#include "game/interactables/BonusLevelChest.h"
#include "game/interactables/EndWall.h"
#include "game/interactables/WorldLabel.h"
#include "game/level/LevelDesignChunk.h"
#include "game/opponents/Opponent.h"

#include <cmath>

#include <algorithm>

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace
{
// Adds two helpers to the effectors fixture: one places a shipped prefab in the scene, the other
// reads the text of a label on it. Tests place their prefabs, start a round with the effectors
// among them, add allies and step time.
class EffectorsContent : public EffectorsFixture
{
protected:
    GameObject* Place(const char* prefab, Vector3 at)
    {
        // A missing prefab is recorded as a failure here and gives null, so callers still have to
        // check the result before using it.
        const GameObject* original = ShippedContent().FindPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        return original ? Instantiate(original, at, QuaternionIdentity) : nullptr;
    }
    // The text of the world label under `g` whose object is named `name` (the label's canvas is
    // moved to the scene's root once the label starts, so it is found through its follower).
    static std::string LabelOf(const GameObject* g, const char* name)
    {
        std::vector<WorldLabel*> labels;
        // The true also collects labels on inactive objects.
        g->GetComponentsInChildren<WorldLabel>(labels, true);
        for (const WorldLabel* l : labels)
            if (l->GetObjectName() == name && l->m_Label)
                return l->m_Label->text();
        // Returns a readable message instead of an empty string, so a failed comparison says which
        // label was not found.
        return "(no label on " + std::string(name) + ")";
    }
};

TEST_F(EffectorsContent, ShippedGatesShowTheirMultiplierAndMultiply)
{
    for (const uint32_t m : {2u, 3u, 5u})
    {
        // Each multiplier starts from a fresh setup; units left from the previous gate would
        // otherwise be counted below.
        RebuildAll();
        const std::string name = "GateX" + std::to_string(m);
        SCOPED_TRACE(name);
        GameObject* g = Place(name.c_str(), {0.0f, 0.0f, 5.0f});
        ASSERT_NE(g, nullptr);
        Gate* gate = g->GetComponent<Gate>();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->CurrentMultiplier(), m);
        // The label sits on the gate's own object, so it is looked up by the name of the placed
        // copy rather than that of the prefab.
        EXPECT_EQ(LabelOf(g, g->GetName().c_str()), "x" + std::to_string(m));
        StartRound({gate});
        Ally({0.0f, 0.0f, 0.0f});
        Step(100);
        // One ally goes through, so the number of units afterwards equals the multiplier: 1
        // becomes 3 at GateX3.
        EXPECT_EQ(allies->CurrentUnitCount(), static_cast<int32_t>(m));
    }
}

TEST_F(EffectorsContent, TheShippedSurpriseGateShowsAQuestionMarkOverItsHiddenCandidates)
{
    GameObject* g = Place("SurpriseGate", {0.0f, 0.0f, 5.0f});
    ASSERT_NE(g, nullptr);
    auto* surprise = g->GetComponent<SurpriseGate>();
    ASSERT_NE(surprise, nullptr);
    EXPECT_EQ(LabelOf(g, "Question"), "?");
    ASSERT_EQ(surprise->m_Gates.size(), 3u);
    // The round needs the candidates as well as the surprise gate, since the chosen one has to act
    // on units itself.
    std::vector<Effector*> chunk = {surprise};
    for (const WeightedGate& candidate : surprise->m_Gates)
    {
        EXPECT_GT(candidate.m_Weight, 0);
        ASSERT_NE(candidate.m_Effector.Get(), nullptr);
        // Candidates start inactive under the surprise gate, so until one is chosen the question
        // mark is what shows.
        EXPECT_FALSE(candidate.m_Effector->gameObject()->activeSelf());
        EXPECT_TRUE(candidate.m_Effector->transform()->IsChildOf(g->transform()));
        chunk.push_back(candidate.m_Effector.Get());
    }
    StartRound(chunk);
    Ally({0.0f, 0.0f, 0.0f});
    Step(100);
    EXPECT_TRUE(surprise->IsTriggered);
    // The selection is held as a plain Effector; the cast gives null if it is something other than
    // a Gate, which the next line catches.
    auto* chosen = dynamic_cast<Gate*>(surprise->m_SelectedEffector.Get());
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->gameObject()->activeSelf());
    // The test does not fix which candidate is picked, so the count is compared with the
    // multiplier of the one that was.
    EXPECT_EQ(allies->CurrentUnitCount(), static_cast<int32_t>(chosen->CurrentMultiplier()));
}

TEST_F(EffectorsContent, TheShippedObstaclesKillAndTheBreakableOneSinksAndBreaks)
{
    GameObject* killer = Place("KillerObstacle", {-3.0f, 0.0f, 5.0f});
    GameObject* breakable = Place("BreakableObstacle", {3.0f, 0.0f, 5.0f});
    // Both must exist before their components are read, because Place may return null.
    ASSERT_TRUE(killer && breakable);
    auto* health = breakable->GetComponent<AttackableObstacle>();
    auto* visual = breakable->GetComponent<AttackableVisual>();
    ASSERT_TRUE(health && visual);
    EXPECT_EQ(health->m_Health, 20);
    EXPECT_EQ(LabelOf(breakable, breakable->GetName().c_str()), "20");
    EXPECT_EQ(visual->m_Steps.size(), 4u);
    StartRound({killer->GetComponent<Obstacle>(), health});

    Unit* doomed = Ally({-3.0f, 0.0f, 0.0f});
    Unit* hitter = Ally({3.0f, 0.0f, 0.0f});
    hitter->CurrentLife = 6; // 20 → 14: ceil(14 / 20 × 4) = 3, one step down
    Step(100);
    // The ally in the killer's lane dies outright. The other had 6 lives against 20, so the
    // exchange uses it up and leaves 14.
    EXPECT_FALSE(doomed->IsAlive());
    EXPECT_FALSE(hitter->IsAlive());
    EXPECT_EQ(LabelOf(breakable, breakable->GetName().c_str()), "14");
    // Four steps in all with three remaining leaves one taken, which lowers the steps by 0.5.
    EXPECT_EQ(visual->LastStep(), 1);
    EXPECT_NEAR(visual->m_StepsParent->position().y, -0.5f, 1e-4f);

    Unit* breaker = Ally({3.0f, 0.0f, 0.0f});
    // Exactly the life that is left, so this one hit brings the obstacle to 0.
    breaker->CurrentLife = 14;
    // The shipped effect's copies that are shown (with `hiddenToo`, those kept out of sight too).
    auto puffs = [&](bool hiddenToo = false) {
        std::vector<ParticleSystem*> systems;
        // Inactive systems are collected too, so the filter below can count hidden copies on
        // request.
        scene().FindObjectsOfType(systems, true);
        int n = 0;
        // rfind with start 0 matches at the beginning only, so it works as a prefix test and a
        // suffix on the copy's name does not matter.
        for (ParticleSystem* ps : systems)
            n += ps->GetObjectName().rfind("ObstacleBreakFX", 0) == 0 &&
                         (hiddenToo || ps->gameObject()->activeInHierarchy())
                     ? 1
                     : 0;
        return n;
    };
    EXPECT_EQ(puffs(), 0);
    EXPECT_EQ(puffs(true), 1) << "the break effect is made with the obstacle";
    // Stops in the very step in which the obstacle disappears, so the particles are counted while
    // they still live; a fixed 100 steps could outlast them, as the next wait shows.
    for (int i = 0; i < 100 && breakable->activeSelf(); ++i)
        Step();
    EXPECT_FALSE(breakable->activeSelf());
    EXPECT_EQ(puffs(), 1) << "the break shows its particles";
    Step(100);
    EXPECT_EQ(puffs(), 0) << "which hide once they have died";
    // The effect is hidden and not destroyed: the same single copy is still in the scene.
    EXPECT_EQ(puffs(true), 1);
}

TEST_F(EffectorsContent, TheShippedChestCountsCoinsAndTheEndWallItsProjectiles)
{
    GameObject* c = Place("CoinChest", {0.0f, 0.0f, 5.0f});
    GameObject* w = Place("EndWall", {0.0f, 0.0f, 30.0f});
    ASSERT_TRUE(c && w);
    auto* chest = c->GetComponent<BonusLevelChest>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(LabelOf(c, c->GetName().c_str()), "0");
    EXPECT_EQ(LabelOf(w, w->GetName().c_str()), "0 / 30");
    // The chest itself is not an effector; the obstacle component it refers to is what units
    // collide with.
    StartRound({chest->m_AttackableComponent.Get()});
    Ally({0.0f, 0.0f, 0.0f});
    // Close enough to the first ally, 0.6 to the side, to hit the same chest.
    Ally({0.6f, 0.0f, 0.0f});
    Step(100);
    // Two allies deal one damage each, so the chest pays its rate twice.
    EXPECT_EQ(chest->Coin, 2 * chest->m_CoinPerDamageTaken);
    EXPECT_EQ(LabelOf(c, c->GetName().c_str()), std::to_string(chest->Coin));
    EXPECT_TRUE(w->activeSelf()) << "nobody at the wall";
}

const char* const kProject = R"({"layers": {"Ally": 8, "Enemy": 9, "Attackable": 10, "Effector": 11}})";

// A prefab with a box zone (component 0) and `effector` as component 1, and a sphere (component
// 2) for shape mismatches.
std::string EffectorPrefab(const std::string& effector)
{
    // The text under test must stay second in the component list, because the expected pointers
    // name /root/components/1. The ids zone, ball and candidate are what the cases refer to, and
    // the child gate is complete so that it adds no fault of its own.
    return R"({"root": {"layer": "Effector", "components": [
        {"type": "BoxCollider", "id": "zone", "isTrigger": true},
        )" + effector + R"(,
        {"type": "SphereCollider", "id": "ball", "isTrigger": true}],
      "children": [{"id": "candidate", "components": [{"type": "BoxCollider", "id": "z2"},
        {"type": "Gate", "m_EffectCollider": {"component": "z2"}}]}]}})";
}

TEST(EffectorsContentFaults, ContentTheEffectorsCannotUseIsRefusedWithWhereAndWhat)
{
    // Each case pairs one faulty component with the place and a piece of the message that loading
    // must report.
    const struct
    {
        std::string effector;
        // Path inside the JSON file, with list positions counted from 0: m_Gates/1/m_Weight is the
        // weight of the second candidate.
        const char* pointer;
        const char* problem;
    } cases[] = {
        {R"({"type": "Gate", "m_EffectCollider": {"component": "zone"}, "m_StartMultiplier": 0})",
         "/root/components/1/m_StartMultiplier", "a gate multiplier of 0"},
        {R"({"type": "Gate"})", "/root/components/1/m_EffectCollider", "an effector without the shape"},
        {R"({"type": "Gate", "m_EffectCollider": {"component": "ball"}})", "/root/components/1/m_ColliderType",
         "a sphere shape queried as a box"},
        {R"({"type": "SurpriseGate", "m_EffectCollider": {"component": "zone"}, "m_Gates": []})",
         "/root/components/1/m_Gates", "a surprise gate without candidates"},
        {R"({"type": "SurpriseGate", "m_EffectCollider": {"component": "zone"},
             "m_Gates": [{"m_Weight": 0, "m_Effector": {"object": "candidate"}}, {"m_Weight": 0, "m_Effector": {"object": "candidate"}}]})",
         "/root/components/1/m_Gates", "candidates all weigh 0"},
        {R"({"type": "SurpriseGate", "m_EffectCollider": {"component": "zone"},
             "m_Gates": [{"m_Weight": 2, "m_Effector": {"object": "candidate"}}, {"m_Weight": -1, "m_Effector": {"object": "candidate"}}]})",
         "/root/components/1/m_Gates/1/m_Weight", "a negative weight"},
        {R"({"type": "SurpriseGate", "m_EffectCollider": {"component": "zone"}, "m_Gates": [{"m_Weight": 1}]})",
         "/root/components/1/m_Gates/0/m_Effector", "a candidate without its effector"},
        {R"({"type": "BonusLevelChest"})", "/root/components/1/m_AttackableComponent", "a chest without the obstacle"},
        {R"({"type": "EndWall", "m_ProjectileLayer": 256})", "/root/components/1/m_TriggerBox",
         "an end wall without the zone"},
        {R"({"type": "AttackableVisual", "m_StepsParent": {"object": "candidate"}})", "/root/components/1",
         "a stepped visual with no life to follow"},
        {R"({"type": "EffectorsController"})", "/root/components/1/m_CollisionLayerMask",
         "an effectors controller that looks for units on no layer"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.problem);
        // A new database per case, so nothing loaded for one case can affect the next.
        AssetDatabase db;
        const ContentFaults faults =
            db.LoadFiles({{"project.json", kProject}, {"prefabs/Bad.json", EffectorPrefab(c.effector)}});
        // Exactly one fault: the rest of the prefab must load without complaint, and one mistake
        // must not be reported twice. It is an ASSERT because the lines below read faults[0].
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.back().ToString());
        EXPECT_EQ(faults[0].file, "prefabs/Bad.json");
        EXPECT_EQ(faults[0].pointer, c.pointer);
        // Searches for a fragment, so the wording around it may change without breaking the test.
        EXPECT_NE(faults[0].problem.find(c.problem), std::string::npos) << faults[0].ToString();
    }
}
} // namespace

namespace
{
// Reuses the prefab helpers for whole chunks placed at the origin, which makes the positions in
// the tests the same as those inside the chunk.
class ShippedChunks : public EffectorsContent
{
protected:
    LevelDesignChunk* PlaceChunk(const char* name)
    {
        GameObject* g = Place(name, {0.0f, 0.0f, 0.0f});
        LevelDesignChunk* chunk = g ? g->GetComponent<LevelDesignChunk>() : nullptr;
        // Init runs before the chunk is handed out, since tests rely on what it prepares, such as
        // the numbering of the effectors. A missing prefab or component gives null.
        if (chunk)
            chunk->Init();
        return chunk;
    }
};

TEST_F(ShippedChunks, EveryChunkListsItsEffectorsAndTheCandidatesOfItsSurpriseGates)
{
    for (const char* name : {"FightChunk1", "FightChunk2", "FightChunk3", "FightChunk4", "RunnerChunk", "BonusChunk"})
    {
        SCOPED_TRACE(name);
        RebuildAll();
        LevelDesignChunk* chunk = PlaceChunk(name);
        ASSERT_NE(chunk, nullptr);
        // Plain pointers copied out of the Refs, so they can be compared with the search result
        // below.
        std::vector<Effector*> listed;
        for (const Ref<Effector>& e : chunk->m_Effectors)
            listed.push_back(e.Get());
        // Every effector under the chunk is listed (an unlisted one would never be queried), and
        // the list is numbered nearest first.
        std::vector<Effector*> present;
        // Includes inactive objects, because the candidates of a surprise gate are hidden until
        // one is chosen.
        chunk->GetComponentsInChildren<Effector>(present, true);
        for (Effector* e : present)
            EXPECT_NE(std::find(listed.begin(), listed.end(), e), listed.end()) << e->GetObjectName() << " is not listed";
        for (std::size_t i = 0; i < listed.size(); ++i)
        {
            // Checked before the entry is used: an empty slot in the list would otherwise crash
            // the test.
            ASSERT_NE(listed[i], nullptr);
            EXPECT_EQ(listed[i]->m_Index, static_cast<int32_t>(i));
            if (i > 0)
            {
                // Equal depth is allowed, as two gates may stand side by side.
                EXPECT_LE(listed[i - 1]->transform()->position().z, listed[i]->transform()->position().z);
            }
        }
    }
}

TEST_F(ShippedChunks, EverySpawnerKeepsAWideOpenLanePastTheKillingBlocks)
{
    // Allies run straight up the lane from wherever the shooter puts them (its sideways limit plus
    // the burst's spread) and turn only toward enemy units, never toward a spawner. A spawner whose
    // straight lanes the killing blocks shadow can only fall to flanking allies, and an arena whose
    // spawner never falls is never won: every spawner keeps at least a metre of open lane.
    const float reachable = 4.5f + 0.8f;
    // Half the width of a unit: it widens blocks, since a unit's centre must pass this far from
    // their side, and it also lengthens the reach to a spawner.
    const float unitRadius = 0.3f;
    const float attackReach = 0.45f;
    const float openWanted = 1.0f;
    // Distance between the sampled lanes; about twenty open samples make up the wanted metre.
    const float step = 0.05f;
    for (const char* name : {"FightChunk1", "FightChunk2", "FightChunk3", "FightChunk4"})
    {
        SCOPED_TRACE(name);
        RebuildAll();
        LevelDesignChunk* chunk = PlaceChunk(name);
        ASSERT_NE(chunk, nullptr);
        // Without this a chunk with no spawners would pass with nothing checked.
        ASSERT_FALSE(chunk->Opponents.empty());
        struct Block
        {
            // Centre in x and z, and half the width in x.
            float x, z, half;
        };
        std::vector<Block> blocks;
        for (const Ref<Effector>& e : chunk->m_Effectors)
        {
            // Killing for ever: an obstacle, or a breakable one that never breaks.
            const auto* obstacle = dynamic_cast<const Obstacle*>(e.Get());
            const auto* breakable = dynamic_cast<const AttackableObstacle*>(e.Get());
            // A breakable obstacle with health can be cleared away, so it does not close a lane
            // for good and is left out.
            if (!obstacle || (breakable && breakable->m_Health > 0))
                continue;
            const auto* box = dynamic_cast<const BoxCollider*>(obstacle->m_EffectCollider.Get());
            ASSERT_NE(box, nullptr);
            const Vector3 at = obstacle->transform()->position();
            // The box size is in local units, so the world scale is applied before halving: size 2
            // at scale 1.5 gives a half width of 1.5.
            blocks.push_back({at.x, at.z, 0.5f * box->size().x * box->transform()->lossyScale().x});
        }
        for (const Opponent* spawner : chunk->Opponents)
        {
            const Vector3 s = spawner->transform()->position();
            const auto* hull = spawner->gameObject()->GetComponent<BoxCollider>();
            ASSERT_NE(hull, nullptr);
            // Farthest sideways distance at which an ally running straight ahead still reaches the
            // spawner. A hull 2 wide gives 1 + 0.3 + 0.45 = 1.75 to either side.
            const float lane = 0.5f * hull->size().x + unitRadius + attackReach;
            float open = 0.0f;
            for (float x = -reachable; x <= reachable; x += step)
            {
                // From this lane an ally would run past the spawner without touching it, so it
                // does not count as open or blocked.
                if (std::fabs(x - s.x) > lane)
                    continue;
                bool blocked = false;
                // A block matters only if it stands before the spawner, at a smaller z. Its half
                // width grows by the unit's radius, so a unit that would merely graze it counts as
                // blocked; overlapping blocks are not counted twice.
                for (const Block& b : blocks)
                    blocked = blocked || (b.z < s.z && std::fabs(x - b.x) < b.half + unitRadius);
                open += blocked ? 0.0f : step;
            }
            // The sum is in metres, as every unblocked sample adds its own width of 0.05.
            EXPECT_GE(open, openWanted) << "the spawner at x " << s.x << ", z " << s.z;
        }
    }
}

TEST_F(ShippedChunks, TheFirstFightChunkOffersTwoAndThree)
{
    LevelDesignChunk* chunk = PlaceChunk("FightChunk1");
    ASSERT_NE(chunk, nullptr);
    // The controller gets the chunk's own list, so the gates are tested as the chunk lists them
    // and not as picked by the test.
    controller->Init(chunk->m_Effectors);
    Ally({-3.0f, 0.0f, 5.0f});
    Step(100);
    // One ally entering at x = -3 comes out as two.
    EXPECT_EQ(allies->CurrentUnitCount(), 2) << "through the left gate";
    Ally({3.0f, 0.0f, 5.0f});
    Step(100);
    // The first two are still counted: 2 + 1 * 3 = 5.
    EXPECT_EQ(allies->CurrentUnitCount(), 5) << "and one through the right";
}

TEST_F(ShippedChunks, TheBonusChunkHasItsChestsAndItsEndWall)
{
    LevelDesignChunk* chunk = PlaceChunk("BonusChunk");
    ASSERT_NE(chunk, nullptr);
    std::vector<BonusLevelChest*> chests;
    chunk->GetComponentsInChildren<BonusLevelChest>(chests);
    EXPECT_EQ(chests.size(), 6u);
    EXPECT_NE(chunk->GetComponentInChildren<EndWall>(), nullptr);
    // The chests take part through the obstacles in the chunk's effector list.
    controller->Init(chunk->m_Effectors);
    Ally({-3.0f, 0.0f, 5.0f});
    Step(150);
    // Summed over all six chests, so a coin from a second chest or another lane would spoil the
    // expected total.
    int32_t coins = 0;
    for (BonusLevelChest* c : chests)
        coins += c->Coin;
    // One ally deals one damage, worth one payment. The rate is read from the first chest found,
    // so the check relies on the chests paying alike.
    EXPECT_EQ(coins, chests[0]->m_CoinPerDamageTaken) << "the ally ran into the first chest of its lane";
}
} // namespace
