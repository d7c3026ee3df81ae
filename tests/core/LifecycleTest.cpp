#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

std::vector<std::string> g_calls;

// Records each step it receives as "name:step".
class Recorder : public Component {
public:
    std::string id = "r";
    std::function<void(Recorder&)> onUpdate;
    void awake() override { g_calls.push_back(id + ":awake"); }
    void onEnable() override { g_calls.push_back(id + ":enable"); }
    void start() override { g_calls.push_back(id + ":start"); }
    void update() override {
        g_calls.push_back(id + ":update");
        if (onUpdate) onUpdate(*this);
    }
    void fixedUpdate() override { g_calls.push_back(id + ":fixed"); }
    void lateUpdate() override { g_calls.push_back(id + ":late"); }
    void onDisable() override { g_calls.push_back(id + ":disable"); }
    void onDestroy() override { g_calls.push_back(id + ":destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    test::TestWorld world{0.02f};
};

std::vector<std::string> only(const std::string& id) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.rfind(id + ":", 0) == 0) out.push_back(c.substr(id.size() + 1));
    return out;
}

TEST_F(LifecycleTest, StepsRunInFrameOrder) {
    auto* r = world.create("a")->addComponent<Recorder>();
    EXPECT_EQ(only("r"), (std::vector<std::string>{"awake", "enable"}));
    world.step(2);
    EXPECT_EQ(only("r"), (std::vector<std::string>{"awake", "enable", "start", "update", "late", "fixed", "update", "late"}))
        << "a component's first fixed step comes after its start";
    world.scene().destroy(&r->gameObject());
    world.step();
    auto calls = only("r");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "disable");
    EXPECT_EQ(calls.back(), "destroy");
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateEvenWhenReEnabled) {
    auto* r = world.create("a")->addComponent<Recorder>();
    world.step();
    r->setEnabled(false);
    world.step();
    r->setEnabled(true);
    world.step();
    auto calls = only("r");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 2) << "no update while disabled";
}

TEST_F(LifecycleTest, ComponentEnabledLaterStartsThen) {
    auto* g = world.create("a");
    g->setActive(false);
    auto* r = g->addComponent<Recorder>();
    world.step(3);
    EXPECT_TRUE(only("r").empty()) << "nothing runs on an inactive object, not even wake-up";
    g->setActive(true);
    EXPECT_EQ(only("r"), (std::vector<std::string>{"awake", "enable"}));
    world.step();
    auto calls = only("r");
    auto start = std::find(calls.begin(), calls.end(), "start");
    auto update = std::find(calls.begin(), calls.end(), "update");
    ASSERT_NE(start, calls.end());
    ASSERT_NE(update, calls.end());
    EXPECT_LT(start, update);
    (void)r;
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto* spawner = world.create("spawner")->addComponent<Recorder>();
    spawner->id = "s";
    bool spawned = false;
    spawner->onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        Scene::BuildScope build(self.scene());  // wake-up waits until the id is set
        auto* child = self.scene().createObject("late")->addComponent<Recorder>();
        child->id = "c";
    };
    world.step();
    EXPECT_EQ(only("c"), (std::vector<std::string>{"awake", "enable"})) << "no update in the frame it was made";
    world.step();
    auto c = only("c");
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[2], "start");
    EXPECT_NE(std::find(c.begin(), c.end(), "update"), c.end());
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToFrameEnd) {
    auto* a = world.create("a")->addComponent<Recorder>();
    auto* b = world.create("b")->addComponent<Recorder>();
    a->id = "a";
    b->id = "b";
    Handle<GameObject> hb(&b->gameObject());
    a->onUpdate = [&](Recorder& self) {
        if (hb) self.scene().destroy(hb.get());
    };
    world.step();
    EXPECT_FALSE(hb) << "gone after the frame";
    auto calls = only("b");
    EXPECT_EQ(calls.back(), "destroy");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late"), 0) << "a destroyed object gets no later steps";
    EXPECT_EQ(world.scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, HandlesToDestroyedThingsTestFalse) {
    auto* g = world.create("a");
    auto* r = g->addComponent<Recorder>();
    Handle<GameObject> hg(g);
    Handle<Recorder> hr(r);
    ASSERT_TRUE(hg);
    ASSERT_TRUE(hr);
    world.scene().destroy(g);
    EXPECT_TRUE(hg) << "still there until the frame ends";
    world.step();
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
}

TEST_F(LifecycleTest, ChildrenAreDestroyedWithTheirParent) {
    auto* parent = world.create("parent");
    auto* child = world.create("child", &parent->transform());
    auto* grandchild = world.create("grandchild", &child->transform());
    grandchild->addComponent<Recorder>()->id = "g";
    Handle<GameObject> hc(child), hg(grandchild);
    world.step();
    world.scene().destroy(parent);
    world.step();
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hg);
    EXPECT_EQ(only("g").back(), "destroy");
    EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto* g = world.create("a");
    Handle<GameObject> h(g);
    world.scene().destroy(g, 0.5f);
    world.run(0.4);
    EXPECT_TRUE(h);
    world.run(0.2);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationEnablesThem) {
    auto* parent = world.create("parent");
    auto* child = world.create("child", &parent->transform());
    child->addComponent<Recorder>()->id = "c";
    world.step();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(only("c").back(), "disable");
    world.step();
    EXPECT_EQ(only("c").back(), "disable") << "no steps while inactive";
    parent->setActive(true);
    EXPECT_EQ(only("c").back(), "enable");
    EXPECT_EQ(world.scene().find("child"), child);
    parent->setActive(false);
    EXPECT_EQ(world.scene().find("child"), nullptr) << "look-ups see active objects only";
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto* r = world.create("a")->addComponent<Recorder>();
    world.step();  // start
    g_calls.clear();
    world.run(1.0);
    auto before = only("r");
    EXPECT_EQ(std::count(before.begin(), before.end(), "fixed"), 50) << "one fixed step per 0.02 s";
    g_calls.clear();
    world.scene().time().timeScale = 0.0f;
    world.run(1.0);
    auto calls = only("r");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fixed"), 0) << "time scale 0 stops fixed steps";
    EXPECT_GT(std::count(calls.begin(), calls.end(), "update"), 0) << "frames still run";
    (void)r;
}

TEST(SceneLookups, ByNameTagTypeParentsAndChildren) {
    test::TestWorld world;
    auto* root = world.create("root");
    auto* mid = world.create("mid", &root->transform());
    auto* leaf = world.create("leaf", &mid->transform());
    leaf->setTag("Enemy");
    auto* rec = root->addComponent<Recorder>();
    auto* leafRec = leaf->addComponent<Recorder>();
    EXPECT_EQ(world.scene().find("leaf"), leaf);
    EXPECT_EQ(world.scene().findWithTag("Enemy"), leaf);
    EXPECT_EQ(world.scene().findGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(leaf->getComponentInParent<Recorder>(), leafRec) << "itself first";
    EXPECT_EQ(mid->getComponentInParent<Recorder>(), rec);
    EXPECT_EQ(mid->getComponentInChildren<Recorder>(), leafRec);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root->transform().find("mid/leaf"), &leaf->transform());
    EXPECT_EQ(root->transform().find("mid/nothing"), nullptr);
    leaf->setActive(false);
    EXPECT_EQ(mid->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->getComponentInChildren<Recorder>(true), leafRec);
}

} // namespace

namespace {

struct Late : SceneSystem {
    int frames = 0;
    void onInput(Scene&) override { ++frames; }
};
struct Spawner : SceneSystem {
    explicit Spawner(int o) { order = o; }
    void onInput(Scene& s) override {
        // Many additions force the list to reallocate during the pass.
        if (done) return;
        done = true;
        for (int i = 0; i < 64; ++i) s.addSystem(std::make_shared<Late>());
    }
    bool done = false;
};

TEST(SceneSystems, AddedFromInsideAHookJoinSafelyAndKeepOrder) {
    test::TestWorld world;
    auto spawner = std::make_shared<Spawner>(5);
    world.scene().addSystem(spawner);
    world.step();
    ASSERT_TRUE(spawner->done);
    Late* late = world.scene().system<Late>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->frames, 1) << "a system added in a pass runs at its end";
    world.step();
    EXPECT_EQ(late->frames, 2);
}

} // namespace
