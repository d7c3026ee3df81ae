/*
 * Checks the order in which a scene calls its components' steps, and what enabling, deactivating
 * and destroying do to that order. Recorder components append each call to the shared list
 * g_calls, a TestWorld advances frames, and the tests compare the list, usually through only(),
 * with the expected sequence. Waking up and enabling happen at once when an object is active,
 * while starting waits for a frame and destruction for a frame's end. Later tests cover look-ups,
 * the step flags worked out at compile time, and systems added while a pass is running.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Shared by the recorders of this file, so the order between different components can be seen.
// LifecycleTest clears it before its tests run.
std::vector<std::string> g_calls;

// Records each step it receives as "name:step".
class Recorder : public Component {
public:
    // On an active object awake and enable run inside addComponent, before a test can set the id,
    // so these two are logged under "r". Later steps use the new id. Code that needs the id in
    // those first entries must delay the wake-up, as the BuildScope below does.
    std::string id = "r";
    std::function<void(Recorder&)> onUpdate;
    void awake() override { g_calls.push_back(id + ":awake"); }
    void onEnable() override { g_calls.push_back(id + ":enable"); }
    void start() override { g_calls.push_back(id + ":start"); }
    void update() override {
        g_calls.push_back(id + ":update");
        // The hook runs after the update has been logged, so a component that destroys itself in
        // its hook still shows that update.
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
    // The argument is the length of one frame in seconds. At 0.02 it equals the fixed step, so a
    // running frame has one fixed step.
    test::TestWorld world{0.02f};
};

// Returns the steps of one id with the prefix removed. rfind with position 0 matches only at the
// start of the entry, and the colon keeps id "1" from also matching an entry such as "10:update".
std::vector<std::string> only(const std::string& id) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.rfind(id + ":", 0) == 0) out.push_back(c.substr(id.size() + 1));
    return out;
}

TEST_F(LifecycleTest, StepsRunInFrameOrder) {
    auto* r = world.create("a")->addComponent<Recorder>();
    EXPECT_EQ(only("r"), (std::vector<std::string>{"awake", "enable"}));
    // The first frame gives start, update, late; the second gives fixed, update, late. Fixed steps
    // run ahead of update, but the first frame has none for a component that has not started yet.
    world.step(2);
    EXPECT_EQ(only("r"), (std::vector<std::string>{"awake", "enable", "start", "update", "late", "fixed", "update", "late"}))
        << "a component's first fixed step comes after its start";
    // The component is still alive after this call; the next step carries out the destruction,
    // with disable before destroy.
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
    // Of the three frames this component is disabled in the second, which leaves two updates.
    // Enabling it again must not bring a second start.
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
    // The object is switched off before the component is added. In the other order awake and
    // enable would already have run.
    g->setActive(false);
    auto* r = g->addComponent<Recorder>();
    world.step(3);
    EXPECT_TRUE(only("r").empty()) << "nothing runs on an inactive object, not even wake-up";
    g->setActive(true);
    // No frame passes between activation and this check: setActive itself runs the postponed awake
    // and enable.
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
        // The spawner updates again in the second frame. Without this guard it would create
        // another child with the same id, and the two children's entries would mix.
        if (spawned) return;
        spawned = true;
        Scene::BuildScope build(self.scene());  // wake-up waits until the id is set
        auto* child = self.scene().createObject("late")->addComponent<Recorder>();
        child->id = "c";
    };
    world.step();
    // The wake-up runs when the build scope closes, still inside the spawner's update, so both
    // entries are there after one frame while start is not.
    EXPECT_EQ(only("c"), (std::vector<std::string>{"awake", "enable"})) << "no update in the frame it was made";
    world.step();
    auto c = only("c");
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[2], "start");
    EXPECT_NE(std::find(c.begin(), c.end(), "update"), c.end());
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToFrameEnd) {
    auto* a = world.create("a")->addComponent<Recorder>();
    // Creation order matters here: a comes first, so its update destroys b before b's late step is
    // due.
    auto* b = world.create("b")->addComponent<Recorder>();
    a->id = "a";
    b->id = "b";
    Handle<GameObject> hb(&b->gameObject());
    a->onUpdate = [&](Recorder& self) {
        // The handle is tested because this hook would run again in a later frame, when b no
        // longer exists.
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
    // Handles to the object and to its component are both kept, since destroying the object has to
    // clear both.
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
    // The recorder sits two levels below the destroyed object, so destruction has to reach beyond
    // direct children.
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
    // The checks fall at 0.4 s and 0.6 s, on either side of the 0.5 s delay, so rounding in the
    // summed frame times cannot decide the result.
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
    // The child keeps its own flag while the parent is off. That is how reactivating the parent
    // knows which children to enable again.
    EXPECT_TRUE(child->activeSelf());
    // Disable is logged inside setActive, without waiting for a frame.
    EXPECT_EQ(only("c").back(), "disable");
    world.step();
    EXPECT_EQ(only("c").back(), "disable") << "no steps while inactive";
    parent->setActive(true);
    // The last entry is enable and not awake: an object that has woken once is not woken again.
    EXPECT_EQ(only("c").back(), "enable");
    EXPECT_EQ(world.scene().find("child"), child);
    parent->setActive(false);
    EXPECT_EQ(world.scene().find("child"), nullptr) << "look-ups see active objects only";
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto* r = world.create("a")->addComponent<Recorder>();
    // The first frame has no fixed step for a new component. Running it beforehand leaves exactly
    // 1.0 / 0.02 = 50 steps to count.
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

// A component turned on during a frame step runs that step only when it comes after the one
// that turned it on (the walk is in creation order); one turned off or whose object is
// destroyed gets no further step. The lists keep creation order through many such changes.
struct ToggleCase {
    const char* name;
    int target;         // index of the component toggled by component 2's update
    bool disableFirst;  // it starts the frame disabled and is enabled; else it is switched off
    bool destroyObject; // its object is destroyed instead
    std::vector<std::string> frame;  // updates and lates of that frame
};

// Combines the world and the cleared log of LifecycleTest with a ToggleCase parameter.
class DispatchToggle : public LifecycleTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(DispatchToggle, FollowsCreationOrderWithinTheFrame) {
    const ToggleCase& c = GetParam();
    std::vector<Recorder*> r;
    // These five are created before the churn objects, so ids 0 to 4 are also their places in the
    // walk.
    for (int i = 0; i < 5; ++i) {
        r.push_back(world.create("o" + std::to_string(i))->addComponent<Recorder>());
        r.back()->id = std::to_string(i);
    }
    // Gets the starts over with, so that the measured frame holds plain steps.
    world.step();
    // Churn: enough switching off and on to make the lists squeeze their stale entries.
    std::vector<Recorder*> churn;
    for (int i = 0; i < 80; ++i) {
        churn.push_back(world.create("c")->addComponent<Recorder>());
        churn.back()->id = "c";
    }
    world.step();
    for (int round = 0; round < 3; ++round) {
        for (auto* k : churn) k->setEnabled(false);
        world.step();
        for (auto* k : churn) k->setEnabled(true);
        world.step();
    }
    // A component switched off now is squeezed out with the churn and has to be put back in
    // its place when it is switched on again.
    Recorder* t = r[static_cast<size_t>(c.target)];
    if (c.disableFirst) t->setEnabled(false);
    // The churn goes away before the measured frame, leaving the five numbered recorders. The step
    // after it carries out the destruction.
    for (auto* k : churn) world.scene().destroy(&k->gameObject());
    world.step();

    // The hook is set only now, so the frames above run without toggling. Component 2 sits in the
    // middle, with targets on both sides of it. disableFirst doubles as the new state: a target
    // that began disabled is enabled, and one that began enabled is disabled.
    r[2]->onUpdate = [&](Recorder&) {
        if (c.destroyObject) world.scene().destroy(&t->gameObject());
        else t->setEnabled(c.disableFirst);
    };
    g_calls.clear();
    world.scene().time().timeScale = 0.0f;  // no fixed step: updates and lates only
    world.step();
    std::vector<std::string> got;
    // Enable, disable and destroy entries are also logged in this frame; they are dropped so that
    // the list holds just the two walks.
    for (auto& call : g_calls)
        if (call.find(":update") != std::string::npos || call.find(":late") != std::string::npos) got.push_back(call);
    EXPECT_EQ(got, c.frame);
}

// Component 2 acts during its own update. Enabling 4 is in time for 4:update, because the walk has
// not reached it. Enabling 0 is too late for 0:update, as the walk has passed it, so its first
// entry is 0:late, back at the front. Disabling 1 leaves the 1:update already logged and removes
// only 1:late. When 2 destroys itself, 2:update stays and 2:late is missing.
INSTANTIATE_TEST_SUITE_P(
    Lists, DispatchToggle,
    ::testing::Values(
        ToggleCase{"EnabledLaterRunsNow", 4, true, false,
                   {"0:update", "1:update", "2:update", "3:update", "4:update", "0:late", "1:late", "2:late", "3:late", "4:late"}},
        ToggleCase{"EnabledEarlierWaitsForTheLate", 0, true, false,
                   {"1:update", "2:update", "3:update", "4:update", "0:late", "1:late", "2:late", "3:late", "4:late"}},
        ToggleCase{"DisabledLaterMissesTheRest", 3, false, false,
                   {"0:update", "1:update", "2:update", "4:update", "0:late", "1:late", "2:late", "4:late"}},
        ToggleCase{"DisabledEarlierMissesItsLate", 1, false, false,
                   {"0:update", "1:update", "2:update", "3:update", "4:update", "0:late", "2:late", "3:late", "4:late"}},
        ToggleCase{"DestroyedLaterMissesTheRest", 4, false, true,
                   {"0:update", "1:update", "2:update", "3:update", "0:late", "1:late", "2:late", "3:late"}},
        ToggleCase{"DestroyedItselfMissesItsLate", 2, false, true,
                   {"0:update", "1:update", "2:update", "3:update", "4:update", "0:late", "1:late", "3:late", "4:late"}}),
    [](const ::testing::TestParamInfo<ToggleCase>& i) { return std::string(i.param.name); });

// Only what a component overrides is called: a component with no steps costs the walks nothing.
TEST(SceneDispatch, StepsReachOnlyTheComponentsThatHaveThem) {
    struct UpdateOnly : Component {
        int updates = 0;
        void update() override { ++updates; }
    };
    struct FixedOnly : Component {
        int fixed = 0;
        void fixedUpdate() override { ++fixed; }
    };
    struct Nothing : Component {};
    // The flags are worked out from the type at compile time, so a wrong mask stops the build
    // instead of failing a run.
    static_assert(Component::stepsOf<UpdateOnly>() == steps::kUpdate);
    static_assert(Component::stepsOf<FixedOnly>() == steps::kFixedUpdate);
    static_assert(Component::stepsOf<Nothing>() == 0);
    // Recorder also overrides awake, start and the enable and destroy hooks, but those are not
    // frame steps and add no flag.
    static_assert(Component::stepsOf<Recorder>() == (steps::kUpdate | steps::kLateUpdate | steps::kFixedUpdate));
    test::TestWorld w{0.02f};
    GameObject* g = w.create("g");
    auto* u = g->addComponent<UpdateOnly>();
    auto* f = g->addComponent<FixedOnly>();
    g->addComponent<Nothing>();
    // Three frames give three updates but two fixed steps, because the first frame has no fixed
    // step for a new component.
    w.step(3);
    EXPECT_EQ(u->updates, 3);
    EXPECT_EQ(f->fixed, 2) << "fixed steps begin the frame after the start";
}

TEST(SceneLookups, ByNameTagTypeParentsAndChildren) {
    test::TestWorld world;
    auto* root = world.create("root");
    auto* mid = world.create("mid", &root->transform());
    auto* leaf = world.create("leaf", &mid->transform());
    leaf->setTag("Enemy");
    // Recorders sit on root and leaf but not on mid, so a search from mid must really go up or
    // down to find one.
    auto* rec = root->addComponent<Recorder>();
    auto* leafRec = leaf->addComponent<Recorder>();
    EXPECT_EQ(world.scene().find("leaf"), leaf);
    EXPECT_EQ(world.scene().findWithTag("Enemy"), leaf);
    EXPECT_EQ(world.scene().findGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(leaf->getComponentInParent<Recorder>(), leafRec) << "itself first";
    EXPECT_EQ(mid->getComponentInParent<Recorder>(), rec);
    EXPECT_EQ(mid->getComponentInChildren<Recorder>(), leafRec);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 2u);
    // The path starts below the object that is searched, so "root" is not part of it.
    EXPECT_EQ(root->transform().find("mid/leaf"), &leaf->transform());
    EXPECT_EQ(root->transform().find("mid/nothing"), nullptr);
    // Searching the children skips inactive objects unless true is passed.
    leaf->setActive(false);
    EXPECT_EQ(mid->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->getComponentInChildren<Recorder>(true), leafRec);
}

} // namespace

namespace {

// Counts the input passes it receives, which shows whether a system added during a pass took part
// in that pass.
struct Late : SceneSystem {
    int frames = 0;
    void onInput(Scene&) override { ++frames; }
};
struct Spawner : SceneSystem {
    explicit Spawner(int o) { order = o; }
    void onInput(Scene& s) override {
        // Many additions force the list to reallocate during the pass.
        if (done) return;
        // Set before the additions and never reset, so the 64 systems are added once. The test
        // also reads it to make sure that the hook ran.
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
    // Look-up by type returns one of the 64 systems; they were added together, so any of them
    // serves for the count.
    Late* late = world.scene().system<Late>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->frames, 1) << "a system added in a pass runs at its end";
    world.step();
    EXPECT_EQ(late->frames, 2);
}

} // namespace
