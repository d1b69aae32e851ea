// The player line: a unit that reaches it is destroyed and the crossing is reported, before the
// unit dies; colliders of other layers or without a unit are ignored.
#include "TransportFixture.h"

#include "game/crowd/CrowdLayers.h"
#include "game/crowd/PlayerLine.h"

using namespace engine;

class PlayerLineTest : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        m_Receiver = PlayerLine::onCrossed.Add([this] {
            ++crossings;
            deathsAtCrossing = deaths;
            crossingAlive = watched && watched->IsAlive();
        });
        allies->onUnitDie.Add([this] { ++deaths; });
        enemies->onUnitDie.Add([this] { ++deaths; });
    }
    void TearDown() override
    {
        PlayerLine::onCrossed.Remove(m_Receiver);
        TransportFixture::TearDown();
    }

    PlayerLine* Line(uint32_t layers, float x = 0.0f)
    {
        scene().SuspendLifecycle();
        PlayerLine* line = TriggerBox("Player line", {x, 0.5f, 0}, {14.0f, 2.0f, 0.4f})->AddComponent<PlayerLine>();
        line->m_UnitLayers = layers;
        scene().ResumeLifecycle();
        return line;
    }

    int crossings = 0;
    int deaths = 0;
    int deathsAtCrossing = -1;
    bool crossingAlive = false;
    Unit* watched = nullptr;

private:
    ReceiverId m_Receiver = 0;
};

TEST_F(PlayerLineTest, AnEnemyReachingTheLineIsDestroyedAfterTheCrossingIsReported)
{
    Line(1u << CrowdLayers::ENEMY_UNIT);
    watched = Enemy({0, 0, 3}); // walks towards -Z at 4 units/s
    Frames(60);
    EXPECT_EQ(crossings, 1);
    EXPECT_TRUE(crossingAlive) << "the crossing is raised while the unit is still alive";
    EXPECT_EQ(deathsAtCrossing, 0) << "so its death comes after, when kills are no longer counted";
    EXPECT_FALSE(watched->IsAlive());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(enemies->CurrentUnitCount(), 0);
}

TEST_F(PlayerLineTest, OnlyUnitsOfTheLinesLayersCrossIt)
{
    struct Case
    {
        uint32_t layers;
        bool ally;
        bool crosses;
    };
    const Case cases[] = {
        {1u << CrowdLayers::ENEMY_UNIT, false, true},
        {1u << CrowdLayers::ENEMY_UNIT, true, false},
        // With the ally layer admitted, an ally is taken exactly like an enemy.
        {(1u << CrowdLayers::ENEMY_UNIT) | (1u << CrowdLayers::ALLY_UNIT), true, true},
    };
    // One line per case, far enough apart that each unit meets only its own.
    std::vector<Unit*> units;
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const float x = 20.0f * static_cast<float>(i);
        Line(cases[i].layers, x);
        units.push_back(cases[i].ally ? Ally({x, 0, -3}) : Enemy({x, 0, 3}));
    }
    Frames(60);
    int expected = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(units[i]->IsAlive(), !cases[i].crosses);
        expected += cases[i].crosses ? 1 : 0;
    }
    EXPECT_EQ(crossings, expected);
}

TEST_F(PlayerLineTest, AColliderWithoutAUnitIsIgnored)
{
    Line(0xFFFFFFFFu);
    GameObject* hull = Hull(); // the shooter's hull, on the carrier, sliding into the line
    (void)hull;
    carrierObject->transform()->SetPosition({0, 0, -3});
    runner->Move();
    Frames(60);
    ASSERT_GT(carrierObject->transform()->position().z, 0.0f);
    EXPECT_EQ(crossings, 0);
}
