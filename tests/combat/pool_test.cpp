/*
 * Checks how PoolControl hands out, takes back and reserves copies of a prefab, using a small
 * registered object that counts its Spawn and UnSpwan hooks. Each test spawns at a turned and
 * shifted place, gives copies back, and then looks at which object returns, how it is posed and
 * how long the list of copies has become. The pool is a singleton that outlives the single test,
 * so the fixture gives each test its own key and with it an empty list.
 */
#include "CombatFixture.h"

#include "game/core/IControl.h"
#include "game/core/PoolControl.h"

using namespace combattest;

namespace {

// A pooled object that counts its hooks.
struct Counted : eng::Component, IControl {
    int spawns = 0, unspawns = 0;
    void Spawn() override { ++spawns; }
    void UnSpwan() override { ++unspawns; }
};

class PoolTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // A fresh key per test: the pool lives for the whole run.
        key = "Test/Pooled/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        eng::Resources::registry().registerPrefab(key, [](eng::Scene& s) {
            GameObject* g = s.createObject("Pooled");
            g->addComponent<Counted>();
            return g;
        });
        // The place is both moved and turned, so a test can tell which part of its pose a copy has
        // taken over: a turn of 90 degrees marks a reused copy, 0 a new one.
        place = scene().createObject("Place");
        place->transform().setPosition(Vec3(3, 1, 2));
        place->transform().setEulerAngles(Vec3(0, 90, 0));
    }
    GameObject* spawn() { return PoolControl::Instance().Spawn(key, place->transform()); }
    // The result of Find is not checked, so call this only after the key has been spawned or
    // reserved once.
    size_t copies() { return PoolControl::Instance().Find(key)->pool().size(); }
    std::string key;
    GameObject* place = nullptr;
};

TEST_F(PoolTest, CopiesAreReusedInCreationOrderAndThePoolStopsGrowing) {
    GameObject* first = spawn();
    GameObject* second = spawn();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "two spawns without a give-back make two copies";
    PoolControl::Instance().UnSpwan(first);
    PoolControl::Instance().UnSpwan(second);
    EXPECT_EQ(spawn(), first);
    EXPECT_EQ(spawn(), second);
    PoolControl::Instance().UnSpwan(first);
    PoolControl::Instance().UnSpwan(second);
    // The baseline is taken with both copies made and given back. The loop then holds at most two
    // at a time, so its 400 spawns must all be served by them, and the step lets any pending
    // destruction show in the count.
    const size_t objects = liveObjects();
    for (int shot = 0; shot < 200; ++shot) {
        GameObject* a = spawn();
        GameObject* b = spawn();
        PoolControl::Instance().UnSpwan(a);
        PoolControl::Instance().UnSpwan(b);
        step();
    }
    EXPECT_EQ(copies(), 2u);
    EXPECT_EQ(liveObjects(), objects) << "nothing is created or destroyed once warm";
}

// The same place gives two results: a new copy keeps its own rotation of 0, while the same object
// spawned a second time is turned to 90.
TEST_F(PoolTest, ReusedCopyTakesPositionAndRotationNewCopyOnlyPosition) {
    GameObject* fresh = spawn();
    EXPECT_EQ(fresh->transform().position(), Vec3(3, 1, 2));
    EXPECT_NEAR(fresh->transform().eulerAngles().y, 0.0f, 1e-3f);
    PoolControl::Instance().UnSpwan(fresh);
    EXPECT_FALSE(fresh->activeSelf());
    EXPECT_EQ(fresh->transform().position(), Vec3(0)) << "a given-back copy waits at the origin";
    GameObject* reused = spawn();
    ASSERT_EQ(reused, fresh);
    EXPECT_TRUE(reused->activeSelf());
    EXPECT_NEAR(reused->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(PoolTest, DestroyedCopiesAreSkippedButStayListed) {
    GameObject* first = spawn();
    GameObject* second = spawn();
    PoolControl::Instance().UnSpwan(second);
    scene().destroy(first);
    // The destruction has to take effect before the next spawn, which must then pass over the dead
    // entry and return the second copy.
    step();
    EXPECT_EQ(spawn(), second);
    // The second copy is out again and the first is dead, so a third must be made; the list then
    // holds the dead entry and two live ones.
    GameObject* third = spawn();
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(copies(), 3u) << "the destroyed copy keeps its place in the list";
}

TEST_F(PoolTest, HooksRunOnSpawnAndGiveBackAndForeignObjectsAreLeftAlone) {
    GameObject* g = spawn();
    auto* c = g->getComponent<Counted>();
    EXPECT_EQ(c->spawns, 1);
    PoolControl::Instance().UnSpwan(g);
    EXPECT_EQ(c->unspawns, 1);
    EXPECT_FALSE(g->activeSelf());

    // The foreign object carries the same hooks, so leaving it alone must depend on the pool not
    // having made it. It stands away from the origin because a give-back would move it there.
    GameObject* foreign = scene().createObject("Foreign");
    foreign->addComponent<Counted>();
    foreign->transform().setPosition(Vec3(5, 0, 5));
    PoolControl::Instance().UnSpwan(foreign);
    EXPECT_TRUE(foreign->activeSelf());
    EXPECT_EQ(foreign->getComponent<Counted>()->unspawns, 0);
    EXPECT_EQ(foreign->transform().position(), Vec3(5, 0, 5));
}

// Reserve fills the list ahead of time without running the Spawn hook, so later spawns create
// nothing.
TEST_F(PoolTest, ReservedCopiesWaitInactiveAndSpawnAsNewOnesWould) {
    PoolControl::Instance().Reserve(key, scene(), 3);
    ASSERT_EQ(copies(), 3u);
    for (const auto& h : PoolControl::Instance().Find(key)->pool()) EXPECT_FALSE(h->activeSelf());
    EXPECT_EQ(PoolControl::Instance().Find(key)->pool()[0]->getComponent<Counted>()->spawns, 0) << "made, not spawned";
    const size_t objects = liveObjects();
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(spawn());
    EXPECT_EQ(copies(), 3u);
    EXPECT_EQ(liveObjects(), objects) << "three out at once make nothing";
    // A reserved copy's first spawn is a new copy's: the place's position, unturned.
    EXPECT_EQ(out[0]->transform().position(), Vec3(3, 1, 2));
    EXPECT_NEAR(out[0]->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(out[0]->getComponent<Counted>()->spawns, 1);
    // Given back and spawned again, it is a reused one.
    PoolControl::Instance().UnSpwan(out[0]);
    // The other two copies are still out, which leaves this one as the only free copy to hand
    // back.
    ASSERT_EQ(spawn(), out[0]);
    EXPECT_NEAR(out[0]->transform().eulerAngles().y, 90.0f, 1e-3f);
    // Reserving what is already there makes nothing; more than there is makes the difference.
    PoolControl::Instance().Reserve(key, scene(), 2);
    EXPECT_EQ(copies(), 3u);
    // Three exist already, so asking for five adds two.
    PoolControl::Instance().Reserve(key, scene(), 5);
    EXPECT_EQ(copies(), 5u);
}

// A failed spawn returns null yet still leaves an entry for its key, with no copies in it, so Find
// gives a usable empty pool afterwards.
TEST_F(PoolTest, AKeyWithoutAResourceSpawnsNothing) {
    EXPECT_EQ(PoolControl::Instance().Spawn("Test/Pooled/Missing", place->transform()), nullptr);
    ASSERT_NE(PoolControl::Instance().Find("Test/Pooled/Missing"), nullptr);
    EXPECT_EQ(PoolControl::Instance().Find("Test/Pooled/Missing")->pool().size(), 0u);
}

} // namespace
