/*
 * Checks when an effector switches state and when it acts on a unit, using a subclass that records
 * its hooks. A unit colliding with an effector gets the effect only if the last index it remembers
 * is lower than the effector's, and it then remembers the new one. This keeps a unit from being
 * affected twice by the same gate.
 */
#include "game/interactables/Effector.h"

#include "engine/loop/Loop.h"
#include "game/crowd/Unit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{
class RecordingEffector : public Effector
{
public:
    std::vector<bool> changes;         // values ChangeActiveState received
    std::vector<bool> storedAtChange;  // IsActive() while the hook ran
    int applied = 0;

    void ChangeActiveState(bool _Active) override
    {
        changes.push_back(_Active);
        // Reads the state from inside the hook, which shows whether the new value is stored yet.
        storedAtChange.push_back(IsActive());
    }
    void ApplyEffect(Unit* _Unit) override
    {
        // The base effect still runs, so counting the calls does not replace it.
        Effector::ApplyEffect(_Unit);
        ++applied;
    }
};

class EffectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::Reset();
        Scene::SetActive(&scene);
    }
    void TearDown() override { Scene::SetActive(nullptr); }
    Scene scene{"EffectorTest"};
};

TEST_F(EffectorTest, ActiveStateHookRunsOnlyOnAChangeAndBeforeTheValueIsStored)
{
    auto* e = scene.CreateGameObject("gate")->AddComponent<RecordingEffector>();
    e->SetIsActive(true); // already true
    EXPECT_TRUE(e->changes.empty());
    e->SetIsActive(false);
    e->SetIsActive(false);
    e->SetIsActive(true);
    EXPECT_EQ(e->changes, (std::vector<bool>{false, true}));
    // The opposite of the values passed in: the hook still sees the old state.
    EXPECT_EQ(e->storedAtChange, (std::vector<bool>{true, false}));
    EXPECT_TRUE(e->IsActive());
}

TEST_F(EffectorTest, AppliesOnlyToUnitsWhoseLastIndexIsLower)
{
    struct Case
    {
        int32_t lastIndex;
        bool applied;
    };
    // Against index 2 the comparison is strict: 1 passes, while an equal 2 is refused.
    const std::vector<Case> cases = {{-1, true}, {0, true}, {1, true}, {2, false}, {3, false}};
    auto* e = scene.CreateGameObject("gate")->AddComponent<RecordingEffector>();
    e->m_Index = 2;
    for (const Case& c : cases)
    {
        auto* unit = scene.CreateGameObject("unit")->AddComponent<Unit>();
        unit->m_LastGateIndex = c.lastIndex;
        // One effector serves all cases, so its count starts again for each.
        e->applied = 0;
        unit->CollideWith(e);
        EXPECT_EQ(e->applied == 1, c.applied) << "last index " << c.lastIndex;
        EXPECT_EQ(unit->m_LastGateIndex, c.applied ? 2 : c.lastIndex);
        // The effector's own side of the contact does nothing.
        e->CollideWith(unit);
        EXPECT_EQ(e->applied, c.applied ? 1 : 0);
    }
}
} // namespace
