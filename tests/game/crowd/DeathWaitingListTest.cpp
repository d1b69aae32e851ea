#include "game/crowd/DeathWaitingList.h"

#include "engine/loop/Loop.h"
#include "game/crowd/Unit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{
class DeathWaitingListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::Reset();
        Scene::SetActive(&scene);
    }
    void TearDown() override { Scene::SetActive(nullptr); }
    Unit* NewUnit() { return scene.CreateGameObject("u")->AddComponent<Unit>(); }

    Scene scene{"WaitingTest"};
    FrameLoop loop{scene};
    std::vector<Unit*> ended;
    DeathWaitingList list{[this](Unit* u) { ended.push_back(u); }};
};

TEST_F(DeathWaitingListTest, TheEntryHundredAndOneDoublesTheCapacity)
{
    for (int i = 0; i < 100; ++i)
        list.Add(NewUnit(), 5.0f);
    EXPECT_EQ(list.Capacity(), 100);
    list.Add(NewUnit(), 5.0f);
    EXPECT_EQ(list.Capacity(), 200);
    EXPECT_EQ(list.Count(), 101);
}

TEST_F(DeathWaitingListTest, RoomSetAsideLeavesTheDoublingAsItIs)
{
    // The controller sets aside room for its storage's 300 slots; the capacity the checks scan
    // still starts at 100 and doubles only when full.
    list.Reserve(300);
    const struct
    {
        int entries;
        int capacity;
    } steps[] = {{1, 100}, {100, 100}, {101, 200}, {200, 200}, {201, 400}};
    int added = 0;
    for (const auto& step : steps)
    {
        for (; added < step.entries; ++added)
            list.Add(NewUnit(), 5.0f);
        EXPECT_EQ(list.Capacity(), step.capacity) << step.entries << " entries";
        EXPECT_EQ(list.Count(), step.entries);
    }
}

TEST_F(DeathWaitingListTest, EndsStrictlyAfterTheEndTimeAndSwapsTheLastEntryIn)
{
    loop.Tick(0.5f); // time 0.1: maximumDeltaTime caps the frame
    const float now = Time::time();
    Unit* due = NewUnit();
    Unit* later = NewUnit();
    Unit* dueToo = NewUnit();
    list.Add(due, now - 0.01f);
    list.Add(later, now + 1.0f);
    list.Add(dueToo, -1.0f); // -1: at the next check
    Unit* exact = NewUnit();
    list.Add(exact, now); // not strictly before now: stays

    list.CheckTimers();
    // Slot 0 ended and received the last entry (`exact`), which this pass did not look at again;
    // slot 2 ended and received nothing new (the list had shrunk to it).
    EXPECT_EQ(ended, (std::vector<Unit*>{due, dueToo}));
    EXPECT_EQ(list.Count(), 2);

    loop.Tick(0.02f);
    list.CheckTimers();
    EXPECT_EQ(ended, (std::vector<Unit*>{due, dueToo, exact}));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(DeathWaitingListTest, AnEntryMovedIntoAnExaminedSlotWaitsForTheNextCheck)
{
    loop.Tick(0.1f);
    Unit* a = NewUnit();
    Unit* b = NewUnit();
    list.Add(a, -1.0f);
    list.Add(b, -1.0f);
    list.CheckTimers();
    EXPECT_EQ(ended, (std::vector<Unit*>{a})) << "b moved into slot 0 after slot 0 was examined";
    list.CheckTimers();
    EXPECT_EQ(ended, (std::vector<Unit*>{a, b}));
    EXPECT_EQ(list.Count(), 0);
}
} // namespace
