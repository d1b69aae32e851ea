// TransformChangeList: which transforms a watching system is told moved, and BlockPool, the
// storage transforms come from.
#include "engine/core/BlockPool.h"
#include "engine/core/Core.h"
#include "engine/core/TransformChangeList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace engine;

namespace
{
// Joins the names in list order, so one string comparison checks membership, order and duplicates
// at once. That stays readable only with one-letter object names, as used here.
std::string Names(const TransformChangeList& list)
{
    std::string out;
    for (const Transform* t : list.Changed())
        out += t->gameObject()->GetName();
    return out;
}
} // namespace

class ChangeListTest : public ::testing::Test
{
protected:
    // Builds the chain while everything sits at the origin, so all local positions stay zero and
    // moving a to x=3 puts c at x=3 as well.
    ChangeListTest()
    {
        a = scene.CreateGameObject("a")->transform();
        b = scene.CreateGameObject("b")->transform();
        c = scene.CreateGameObject("c")->transform();
        b->SetParent(a);
        c->SetParent(b);
    }
    TransformChangeList watched; // before the scene, so the scene's transforms go first
    Scene scene{"Test"};
    Transform *a = nullptr, *b = nullptr, *c = nullptr; // a > b > c
};

TEST_F(ChangeListTest, ListsEachWatchedTransformOnceWhateverMovesIt)
{
    struct Case
    {
        const char* name;
        void (*change)(Transform* a, Transform* b, Transform* c);
        const char* listed; // with a and c watched
    };
    // The rows share the same three transforms and nothing is reset between them, so poses carry
    // over. After "reparented", c hangs directly under a for the rows that follow. In "child then
    // root", c is listed by its own move first, and a's move then adds only a, which gives "ca".
    const Case cases[] = {
        {"own position twice", [](Transform*, Transform*, Transform* c) { c->SetLocalPosition({1, 0, 0}); c->SetPosition({2, 0, 0}); }, "c"},
        {"ancestor moved", [](Transform* a, Transform*, Transform*) { a->SetPosition({1, 0, 0}); }, "ac"},
        {"unwatched middle turned", [](Transform*, Transform* b, Transform*) { b->SetLocalRotation(Euler(0, 90, 0)); }, "c"},
        {"scale", [](Transform*, Transform*, Transform* c) { c->SetLocalScale({2, 2, 2}); }, "c"},
        {"reparented", [](Transform* a, Transform*, Transform* c) { c->SetParent(a); }, "c"},
        {"child then root", [](Transform* a, Transform*, Transform* c) { c->Translate({1, 0, 0}); a->Translate({1, 0, 0}); }, "ca"},
        {"nothing", [](Transform*, Transform*, Transform*) {}, ""},
    };
    ASSERT_TRUE(watched.Watch(a));
    ASSERT_TRUE(watched.Watch(c));
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Empties the list but keeps the watches, so each row sees only its own changes.
        watched.Clear();
        k.change(a, b, c);
        EXPECT_EQ(Names(watched), k.listed);
    }
    watched.Unwatch(a);
    watched.Unwatch(c);
}

TEST_F(ChangeListTest, WritesBackUnlistedButListsWatchedDescendants)
{
    ASSERT_TRUE(watched.Watch(a));
    ASSERT_TRUE(watched.Watch(c));
    // The write to a goes unlisted because the watching system made it itself, but c was carried
    // along and still has to be reported.
    watched.WriteUnlisted(a, [&] { a->SetLocalPosition({3, 0, 0}); });
    EXPECT_EQ(Names(watched), "c");
    EXPECT_FLOAT_EQ(c->position().x, 3.0f);
    // Listed before the write-back: stays listed, once.
    watched.Clear();
    a->SetLocalPosition({4, 0, 0});
    watched.WriteUnlisted(a, [&] { a->SetLocalPosition({5, 0, 0}); });
    EXPECT_EQ(Names(watched), "ac");
    // And an unlisted write leaves later changes listed as usual.
    watched.Clear();
    watched.WriteUnlisted(a, [&] { a->SetLocalPosition({6, 0, 0}); });
    watched.Clear();
    a->SetLocalPosition({7, 0, 0});
    EXPECT_EQ(Names(watched), "ac");
    watched.Unwatch(a);
    watched.Unwatch(c);
}

TEST_F(ChangeListTest, WatchesAreCountedAndExclusive)
{
    TransformChangeList other;
    // A second Watch by the same list succeeds and raises the count, so two Unwatch calls are
    // needed to let go.
    ASSERT_TRUE(watched.Watch(c));
    ASSERT_TRUE(watched.Watch(c));
    EXPECT_FALSE(other.Watch(c)) << "one list per transform";
    c->SetLocalPosition({1, 0, 0});
    watched.Unwatch(c); // one watch left: still listed and still watched
    EXPECT_EQ(Names(watched), "c");
    watched.Clear();
    c->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(Names(watched), "c");
    watched.Unwatch(c); // the last: leaves the list at once
    EXPECT_EQ(Names(watched), "");
    c->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(Names(watched), "");
    // With the last watch gone the transform is free for another list, which was refused above.
    EXPECT_TRUE(other.Watch(c));
    // The transform outlives the local list, so the watch has to end before that list goes out of
    // scope.
    other.Unwatch(c);
}

TEST_F(ChangeListTest, DestroyedTransformLeavesTheList)
{
    Transform* d = scene.CreateGameObject("d")->transform();
    ASSERT_TRUE(watched.Watch(d));
    ASSERT_TRUE(watched.Watch(a));
    // Moved in this order to get "da", which puts d at the front when it is removed.
    d->SetLocalPosition({1, 0, 0});
    a->SetLocalPosition({1, 0, 0});
    ASSERT_EQ(Names(watched), "da");
    // Destroy only marks the object and the flush carries it out. No Unwatch is made for d: its
    // entry must vanish by itself, since Names would otherwise follow a pointer to a destroyed
    // transform.
    Destroy(d->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Names(watched), "a");
    watched.Unwatch(a);
}

TEST(BlockPool, HandsOutDistinctBlocksInOrderAndReusesFreedOnesLastFreedFirst)
{
    using Pool = BlockPool<100>; // a size no engine type has, so the blocks seen here are fresh
    // 100 bytes round up to 128, a multiple of 64, so blocks laid side by side all keep the
    // 64-byte alignment checked below.
    static_assert(Pool::kBlock == 128);
    void* p[4];
    for (void*& q : p)
        q = Pool::Allocate();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p[i]) % 64, 0u);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(static_cast<char*>(p[i]) - static_cast<char*>(p[i - 1]), 128) << "made in a row, side by side";
    Pool::Free(p[1]);
    Pool::Free(p[2]);
    // Freed blocks come back as from a stack: p[2] was freed last and is handed out first, then
    // p[1].
    EXPECT_EQ(Pool::Allocate(), p[2]);
    EXPECT_EQ(Pool::Allocate(), p[1]);
    // Both freed blocks are in use again, so the pool has to carve a new one, right behind p[3].
    void* fresh = Pool::Allocate();
    EXPECT_EQ(static_cast<char*>(fresh) - static_cast<char*>(p[3]), 128);
    // Five distinct blocks are out at this point, p[1] and p[2] having been taken again, and each
    // goes back exactly once.
    for (void* q : {p[0], p[1], p[2], p[3], fresh})
        Pool::Free(q);
}
