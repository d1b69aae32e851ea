/*
 * Exercises a packed list of unit pointers: additions append, a removal fills the hole with the
 * last entry, and a full list doubles its capacity. Each test fills its own storage with units
 * created in the fixture's scene, which is the active scene while the test runs. Results are
 * compared by pointer, so the units need no pool, controller or frame loop.
 */
#include "game/crowd/CrowdStorage.h"

#include "engine/loop/Loop.h"
#include "game/crowd/Unit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{
class CrowdStorageTest : public ::testing::Test
{
protected:
    void SetUp() override { Scene::SetActive(&scene); }
    void TearDown() override { Scene::SetActive(nullptr); }
    std::vector<Unit*> Units(int n)
    {
        std::vector<Unit*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(scene.CreateGameObject("u")->AddComponent<Unit>());
        return out;
    }
    // Owns the objects behind the pointers from Units, so they stay valid until the fixture is
    // destroyed.
    Scene scene{"StorageTest"};
};

TEST_F(CrowdStorageTest, RemovalMovesTheLastLiveUnitIntoTheFreedSlot)
{
    CrowdStorage storage;
    std::vector<Unit*> u = Units(10);
    for (Unit* unit : u)
        storage.AddUnit(unit);
    EXPECT_TRUE(storage.RemoveUnit(u[3]));
    EXPECT_EQ(storage.Count(), 9);
    // Removal does not keep the order: the unit from slot 9 now sits in slot 3, so an index held
    // across a removal may name another unit.
    EXPECT_EQ(storage.GetUnit(3), u[9]);
    EXPECT_EQ(storage.GetUnit(8), u[8]);
    EXPECT_EQ(storage.GetUnit(9), nullptr) << "a slot beyond the count is never returned";
    // Removing the last live unit just shortens the range.
    EXPECT_TRUE(storage.RemoveUnit(u[8]));
    EXPECT_EQ(storage.Count(), 8);
    EXPECT_EQ(storage.GetUnit(3), u[9]);
}

TEST_F(CrowdStorageTest, RemovingAnAbsentUnitOrFromAnEmptyStorageChangesNothing)
{
    CrowdStorage storage;
    std::vector<Unit*> u = Units(3);
    EXPECT_FALSE(storage.RemoveUnit(u[0]));
    storage.AddUnit(u[0]);
    storage.AddUnit(u[1]);
    // u[2] was never added, so the two stored units must stay.
    EXPECT_FALSE(storage.RemoveUnit(u[2]));
    EXPECT_EQ(storage.Count(), 2);
    EXPECT_EQ(storage.GetUnit(-1), nullptr);
}

TEST_F(CrowdStorageTest, TheUnitThreeHundredAndOneDoublesTheCapacity)
{
    CrowdStorage storage;
    std::vector<Unit*> u = Units(601);
    EXPECT_EQ(storage.Capacity(), 300);
    for (int i = 0; i < 300; ++i)
        storage.AddUnit(u[static_cast<std::size_t>(i)]);
    EXPECT_EQ(storage.Capacity(), 300);
    // The first 300 fit; number 301 doubles 300 to 600, and number 601 doubles that to 1200.
    storage.AddUnit(u[300]);
    EXPECT_EQ(storage.Capacity(), 600);
    for (int i = 301; i < 601; ++i)
        storage.AddUnit(u[static_cast<std::size_t>(i)]);
    EXPECT_EQ(storage.Capacity(), 1200);
    EXPECT_EQ(storage.Count(), 601);
    for (int i = 0; i < 601; ++i)
        ASSERT_EQ(storage.GetUnit(i), u[static_cast<std::size_t>(i)]) << "entries survive the growth";
    storage.Clear();
    EXPECT_EQ(storage.Count(), 0);
    EXPECT_EQ(storage.Capacity(), 1200);
    EXPECT_EQ(storage.GetUnit(0), nullptr);
}
} // namespace
