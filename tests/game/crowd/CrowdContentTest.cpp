// The crowd's content: the shipped unit prefabs carry the tuning the crowd rules were tuned with,
// and a unit prefab or pool that the crowd cannot use is refused with where and what.
#include "CrowdFixture.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/crowd/PooledVisualFX.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace
{
TEST(CrowdContent, ShippedUnitsAreOnTheirSidesLayersWithTheirTuning)
{
    const struct
    {
        const char* prefab;
        UnitType side;
        int layer;
        float speed;
        int32_t life;
        float scale;
    } units[] = {
        {"AllyUnit", UnitType::ALLY, CrowdLayers::ALLY_UNIT, 5.0f, 1, 1.0f},
        {"EnemyUnit", UnitType::ENEMY, CrowdLayers::ENEMY_UNIT, 4.0f, 1, 1.0f},
        {"BigAllyUnit", UnitType::ALLY, CrowdLayers::ALLY_UNIT, 3.5f, 20, 2.2f},
    };
    CrowdPrefabs prefabs;
    std::string error;
    ASSERT_TRUE(CrowdPrefabFactory::Load(ShippedContent(), 0, prefabs, error)) << error;
    const GameObject* templates[] = {prefabs.m_AllyUnit.Get(), prefabs.m_EnemyUnit.Get(), prefabs.m_BigAllyUnit.Get()};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(units[i].prefab);
        const GameObject* g = templates[i];
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g, ShippedContent().FindPrefab(units[i].prefab));
        const Unit* unit = g->GetComponent<Unit>();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->m_UnitType, units[i].side);
        EXPECT_EQ(unit->m_BaseSpeed, units[i].speed);
        EXPECT_EQ(unit->m_MaxLife, units[i].life);
        EXPECT_EQ(g->transform()->localScale().x, units[i].scale);
        // Fights on contact: two touching units are 0.6 apart and the query reaches 0.45 + 0.3.
        EXPECT_EQ(unit->m_AttackRadiusMultiplier, 0.45f);
        EXPECT_EQ(unit->m_Collider->gameObject()->layer(), units[i].layer);
        EXPECT_EQ(static_cast<const SphereCollider*>(unit->m_Collider.Get())->radius(), 0.3f);
        // The boost eases out: full surplus at the shot, none at the end, more than half gone midway.
        EXPECT_EQ(unit->m_BoostDepleteCurve.Evaluate(0.0f), 1.0f);
        EXPECT_EQ(unit->m_BoostDepleteCurve.Evaluate(1.0f), 0.0f);
        EXPECT_LT(unit->m_BoostDepleteCurve.Evaluate(0.5f), 0.5f);
        const MeshRenderer* visual = g->GetComponentInChildren<MeshRenderer>(true);
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->mesh(), PrimitiveMeshes::Get(PrimitiveType::Capsule));
    }
    // The authored sizes hold a crowd of 400 a side; a game sized for more gets bigger copies and
    // leaves the loaded descriptors as they were.
    EXPECT_EQ(prefabs.m_AllyUnitPool->m_Size, 400u);
    CrowdPrefabs sized;
    ASSERT_TRUE(CrowdPrefabFactory::Load(ShippedContent(), 1000, sized, error)) << error;
    EXPECT_EQ(sized.m_EnemyUnitPool->m_Size, 1000u);
    EXPECT_EQ(sized.m_BigAllyUnitPool->m_Size, 66u);
    EXPECT_EQ(sized.m_MultipliedFXPool->m_Size, 532u);
    EXPECT_EQ(ShippedContent().Find<PoolDatas>("EnemyUnitPool")->m_Size, 400u);
    EXPECT_NE(sized.m_EnemyUnitPool.get(), ShippedContent().Find<PoolDatas>("EnemyUnitPool"));
}

// A unit prefab as the shipped ones are, with `layer` for its root and `wiring` for the
// references of its Unit.
std::string UnitPrefab(const char* side, const char* layer, const char* wiring)
{
    return std::string(R"({"root": {"id": "unit", "layer": ")") + layer + R"(", "components": [
        {"type": "PoolObject", "id": "pooled"}, {"type": "Rigidbody", "id": "body"},
        {"type": "SphereCollider", "id": "collider", "radius": 0.3},
        {"type": "Unit", "m_UnitType": ")" + side + "\", " + wiring + R"(}],
      "children": [{"id": "other", "layer": "Ally", "components": [{"type": "Rigidbody", "id": "otherBody"},
                                                   {"type": "SphereCollider", "id": "otherCollider"}]}]}})";
}

const char* const kWired =
    R"("m_PoolObject": {"component": "pooled"}, "m_RB": {"component": "body"}, "m_Collider": {"component": "collider"})";
const char* const kProject = R"({"layers": {"Ally": 8, "Enemy": 9, "Attackable": 10, "Effector": 11}})";

TEST(CrowdContent, AUnitPrefabTheCrowdCannotUseIsRefusedWithWhereAndWhat)
{
    const struct
    {
        std::string prefab;
        const char* pointer;
        const char* problem;
    } cases[] = {
        {UnitPrefab("ALLY", "Enemy", kWired), "/root/components/3/m_Collider",
         "the collider of an ALLY unit on layer 9"},
        {UnitPrefab("ENEMY", "Ally", kWired), "/root/components/3/m_Collider",
         "the collider of an ENEMY unit on layer 8"},
        {UnitPrefab("ALLY", "Ally", R"("m_PoolObject": {"component": "pooled"}, "m_RB": {"component": "body"})"),
         "/root/components/3/m_Collider", "a unit without a collider"},
        {UnitPrefab("ALLY", "Ally", R"("m_RB": {"component": "body"}, "m_Collider": {"component": "collider"})"),
         "/root/components/3/m_PoolObject", "a unit without its pooled-instance marker"},
        {UnitPrefab("ALLY", "Ally",
                    R"("m_PoolObject": {"component": "pooled"}, "m_RB": {"component": "body"}, "m_Collider": {"component": "otherCollider"})"),
         "/root/components/3/m_Collider", "a collider that the unit's rigid body does not carry"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.problem);
        AssetDatabase db;
        const ContentFaults faults =
            db.LoadFiles({{"project.json", kProject}, {"prefabs/AllyUnit.json", c.prefab}});
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.back().ToString());
        EXPECT_EQ(faults[0].file, "prefabs/AllyUnit.json");
        EXPECT_EQ(faults[0].pointer, c.pointer);
        EXPECT_NE(faults[0].problem.find(c.problem), std::string::npos) << faults[0].ToString();
    }
}

TEST(CrowdContent, MissingOrMismatchedPoolsAreNamed)
{
    const std::string ally = UnitPrefab("ALLY", "Ally", kWired);
    const char* const fx = R"({"root": {"components": [{"type": "PoolObject"}, {"type": "PooledVisualFX"}]}})";
    auto pool = [](const char* prefab) {
        return std::string(R"({"type": "PoolDatas", "m_Prefab": {"prefab": ")") + prefab + "\"}}";
    };
    // A pool naming a prefab that does not exist is a content fault of the pool's file.
    {
        AssetDatabase db;
        const ContentFaults faults = db.LoadFiles({{"assets/crowd/AllyUnitPool.json", pool("AllyUnt")}});
        // (The pool's own check then adds that it has no prefab.)
        ASSERT_FALSE(faults.empty());
        EXPECT_EQ(faults[0].file, "assets/crowd/AllyUnitPool.json");
        EXPECT_EQ(faults[0].pointer, "/m_Prefab");
        EXPECT_NE(faults[0].problem.find("a missing prefab \"AllyUnt\""), std::string::npos) << faults[0].ToString();
    }
    // Content that loads but lacks a pool, or whose enemy pool copies an allied unit, is refused
    // by the crowd with every problem named, and leaves the caller's prefabs as they were.
    AssetDatabase db;
    const ContentFaults faults = db.LoadFiles({
        {"project.json", kProject},
        {"prefabs/AllyUnit.json", ally},
        {"prefabs/Puff.json", fx},
        {"assets/crowd/AllyUnitPool.json", pool("AllyUnit")},
        {"assets/crowd/EnemyUnitPool.json", pool("AllyUnit")},
        {"assets/crowd/BigAllyUnitPool.json", pool("AllyUnit")},
        {"assets/crowd/AllyDeathFXPool.json", pool("Puff")},
        {"assets/crowd/EnemyDeathFXPool.json", pool("AllyUnit")},
    });
    ASSERT_TRUE(faults.empty()) << faults.front().ToString();
    CrowdPrefabs prefabs;
    std::string error;
    EXPECT_FALSE(CrowdPrefabFactory::Load(db, 16, prefabs, error));
    EXPECT_NE(error.find("no pool descriptor \"MultipliedFXPool\""), std::string::npos) << error;
    EXPECT_NE(error.find("EnemyUnitPool.json: /m_Prefab: \"AllyUnit\" is a unit of another side; expected m_UnitType ENEMY"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("EnemyDeathFXPool.json: /m_Prefab: \"AllyUnit\" has no PooledVisualFX"), std::string::npos)
        << error;
    EXPECT_EQ(prefabs.m_AllyUnitPool, nullptr);
}
} // namespace
