#include "tests/support/TestWorld.h"

#include "engine/core/ObjectHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace eng;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = true;  // the sanitizer build takes every block from the general heap
#else
constexpr bool kPlainHeap = false;
#endif

struct Walker : Component {
    int n = 0;
    void update() override { ++n; }
};
// The heap is the process's: blocks freed before are reused first, newest first (a row made
// again after its like was destroyed lies back to back the other way round). A size no other
// component of this binary has comes from this test's own rows only.
struct RowWalker : Walker {
    char rare[424] = {};
};
struct Still : Component {
    int payload[4] = {};
};

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

} // namespace

// The frame's walk reads the stepping components in creation order: they come one after the
// other in memory, with the objects and the quiet components of the same prefabs elsewhere.
TEST(ObjectHeap, SteppingComponentsCreatedInARowLieSideBySide) {
    if (kPlainHeap) GTEST_SKIP() << "blocks come from the general heap in this build";
    test::TestWorld world;
    std::vector<RowWalker*> walkers;
    std::vector<Still*> stills;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = world.create("o");
        walkers.push_back(g->addComponent<RowWalker>());
        stills.push_back(g->addComponent<Still>());
    }
    int adjacent = 0;
    for (size_t i = 1; i < walkers.size(); ++i) {
        const std::uintptr_t a = address(walkers[i - 1]), b = address(walkers[i]);
        if ((b > a ? b - a : a - b) <= 2 * sizeof(RowWalker)) ++adjacent;
    }
    // A span ends now and then; everything else is back to back.
    EXPECT_GE(adjacent, 195);
    for (size_t i = 1; i < walkers.size(); ++i) {
        const std::uintptr_t lo = std::min(address(walkers[i - 1]), address(walkers[i]));
        const std::uintptr_t hi = std::max(address(walkers[i - 1]), address(walkers[i]));
        for (const void* other : {static_cast<const void*>(stills[i - 1]), static_cast<const void*>(&walkers[i]->gameObject())})
            if (hi - lo <= 2 * sizeof(RowWalker)) {
                EXPECT_FALSE(address(other) > lo && address(other) < hi) << "at " << i;
            }
    }
    world.step(2);
    for (RowWalker* w : walkers) EXPECT_EQ(w->n, 2);
}

// A handle keeps the block it points into until it lets go (it must read its reference
// counts there), so nothing new is built over it; then the block serves the next component of
// its size.
TEST(ObjectHeap, ABlockIsReusedOnlyOnceNoHandleHoldsIt) {
    test::TestWorld world;
    GameObject* g = world.create("first");
    Walker* first = g->addComponent<Walker>();
    Handle<Walker> old(first);
    world.scene().destroy(g);
    world.step();
    EXPECT_FALSE(old);
    Walker* second = world.create("second")->addComponent<Walker>();
    EXPECT_NE(address(second), address(first));
    EXPECT_FALSE(old) << "a handle to the destroyed component must not see another";
    old.reset();
    Walker* third = world.create("third")->addComponent<Walker>();
    if (!kPlainHeap) {
        EXPECT_EQ(address(third), address(first));
    }
    EXPECT_TRUE(Handle<Walker>(second));
    EXPECT_TRUE(Handle<Walker>(third));
}

// Handles kept past their scene (a static, a test fixture) release their blocks afterwards.
TEST(ObjectHeap, HandlesOutlivingTheirSceneReleaseSafely) {
    Handle<GameObject> object;
    Handle<Walker> walker;
    {
        test::TestWorld world;
        GameObject* g = world.create("o");
        walker = Handle<Walker>(g->addComponent<Walker>());
        object = Handle<GameObject>(g);
        world.step();
        EXPECT_TRUE(walker);
    }
    EXPECT_FALSE(walker);
    EXPECT_FALSE(object);
    walker.reset();
    object.reset();
    // The blocks are back in the heap: a new scene builds on them without fault.
    test::TestWorld again;
    EXPECT_EQ(again.create("p")->addComponent<Walker>()->n, 0);
}
