/*
 * Checks the Animator by stepping a small test world with fixed frame times and comparing events,
 * states and part poses with values worked out by hand. Controllers are built in code, or read
 * from JSON in the last test, and handed to an Animator; parameters set on it then steer its
 * states while the world steps. Small components bind handlers under the event names, so a test
 * sees what fired, and some of them destroy objects from inside a handler. Parameters have to be
 * set before the step that should react to them.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::test {
namespace {

// Records the scene time of every animation event it receives.
struct EventLog : Component {
    // Each entry is "handler:argument" with the scene time, in firing order; an event "Attackend"
    // with argument "end" is stored as "Attackend:end".
    std::vector<std::pair<std::string, double>> calls;
    void awake() override {
        for (const char* name : {"Attack1start", "Attackend", "Strike"})
            bindMethod(name, [this, n = std::string(name)](std::string_view arg) {
                // The handler name is captured as a string of its own, so one lambda body serves
                // every bound name and still records which one was called.
                calls.emplace_back(n + ":" + std::string(arg), Scene::current()->time().time);
            });
    }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c.first == what;
        return n;
    }
};

// A looping one-second swing whose playback rate is the clip's own speed times the "AttackSpeed"
// parameter. With a length of 1, clip seconds and loop fractions are the same number, which keeps
// the expected times below simple.
std::shared_ptr<AnimatorController> attackController(float clipSpeed) {
    auto swing = std::make_shared<AnimationClip>("swing", 1.0f, true, clipSpeed);
    swing->event(0.5f, "Attack1start", "start").event(0.9f, "Attackend", "end");
    auto c = std::make_shared<AnimatorController>("attacker");
    c->addFloat("AttackSpeed", 1.0f).addState("Attack", swing, 1.0f, "AttackSpeed");
    return c;
}

// --- events -------------------------------------------------------------------------------

struct EventCase {
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores; hence "param2_4" for 2.4.
    const char* name;
    float clipSpeed;      // the clip's own speed
    float speedParam;     // "AttackSpeed"
    float fps;
};

class AnimationEvents : public ::testing::TestWithParam<EventCase> {};

// Runs three seconds and checks both how many events fired and when. The count catches lost or
// doubled events, the times catch events fired early or a frame late.
TEST_P(AnimationEvents, FireWhenThePlayheadPassesThemAtEverySpeed) {
    const EventCase c = GetParam();
    TestWorld w(1.0f / c.fps);
    GameObject* g = w.create("hero");
    auto* log = g->addComponent<EventLog>();
    auto* a = g->addComponent<Animator>(attackController(c.clipSpeed));
    a->setFloat("AttackSpeed", c.speedParam);
    // Both factors count alike: a clip speed of 2.4 with parameter 1 must give the same times as
    // the reverse.
    const double speed = static_cast<double>(c.clipSpeed) * c.speedParam;
    const double dt = 1.0 / c.fps;
    w.run(3.0);

    // Clip time 0.5 and 0.9 of every 1-second loop, reached at real time t / speed.
    std::vector<double> starts, ends;
    // The controller has just two events, so whatever is not a start is an end.
    for (auto& [what, t] : log->calls) (what == "Attack1start:start" ? starts : ends).push_back(t);
    // The number of loops whose event lies within the run. At speed 2.4 the playhead covers 7.2
    // loops: floor(7.2 - 0.5) + 1 = 7 starts and floor(7.2 - 0.9) + 1 = 7 ends.
    const int expectStarts = static_cast<int>(std::floor(3.0 * speed - 0.5)) + 1;
    const int expectEnds = static_cast<int>(std::floor(3.0 * speed - 0.9 + 1e-9)) + 1;
    ASSERT_EQ(static_cast<int>(starts.size()), expectStarts);
    ASSERT_EQ(static_cast<int>(ends.size()), expectEnds);
    for (size_t k = 0; k < starts.size(); ++k) {
        // Events can fire only on a frame, so each may come up to one frame after its exact time
        // but not before it. At speed 5 and 30 frames a second the first start is due at 0.5 / 5 =
        // 0.1 s and must come before about 0.133 s. The 1e-4 on both sides absorbs rounding.
        double due = (static_cast<double>(k) + 0.5) / speed;
        EXPECT_GE(starts[k], due - 1e-4) << "loop " << k;
        EXPECT_LT(starts[k], due + dt + 1e-4) << "loop " << k << ": fired a frame late";
    }
    for (size_t k = 0; k < ends.size(); ++k) {
        double due = (static_cast<double>(k) + 0.9) / speed;
        EXPECT_GE(ends[k], due - 1e-4);
        EXPECT_LT(ends[k], due + dt + 1e-4);
    }
    // Start and end alternate, as a swing's hit volume needs.
    for (size_t i = 1; i < log->calls.size(); ++i) EXPECT_NE(log->calls[i].first, log->calls[i - 1].first);
}

// The cases reach speed 2.4 once through the parameter and once through the clip, then vary the
// frame length from 1/30 to 1/144 s.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimationEvents,
                         ::testing::Values(EventCase{"speed1", 1.0f, 1.0f, 60.0f}, EventCase{"param2_4", 1.0f, 2.4f, 60.0f},
                                           EventCase{"clip2_4", 2.4f, 1.0f, 60.0f}, EventCase{"param5at30fps", 1.0f, 5.0f, 30.0f},
                                           EventCase{"speed2_4at144fps", 1.0f, 2.4f, 144.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two frames of 0.25 s at speed 10 move the playhead 5 clip seconds, so each event is due five
// times. An animator that compared only the wrapped positions before and after a frame would miss
// the whole loops in between.
TEST(AnimationEventsEdge, AFrameLongerThanTheClipFiresEveryLoopInOrder) {
    TestWorld w(0.25f);
    GameObject* g = w.create("hero");
    auto* log = g->addComponent<EventLog>();
    auto* a = g->addComponent<Animator>(attackController(1.0f));
    a->setFloat("AttackSpeed", 10.0f);  // 2.5 loops per frame
    w.step(2);
    EXPECT_EQ(log->count("Attack1start:start"), 5);
    EXPECT_EQ(log->count("Attackend:end"), 5);
}

// The object has no component that binds the handler, and the event is passed three times in three
// seconds; the single log entry shows that the warning is not repeated with every loop.
TEST(AnimationEventsEdge, AnEventWithoutReceiverIsLoggedOnce) {
    TestWorld w;
    GameObject* g = w.create("dummy");
    g->addComponent<Animator>(attackController(1.0f));
    w.run(3.0);
    EXPECT_EQ(Log::count("animation event Attack1start of clip swing on dummy has no receiver"), 1);
}

// --- state graph --------------------------------------------------------------------------

std::shared_ptr<AnimatorController> heroController() {
    auto idle = std::make_shared<AnimationClip>("idle", 1.0f, true);
    auto run = std::make_shared<AnimationClip>("run", 0.6f, true);
    auto attack = std::make_shared<AnimationClip>("attack", 0.8f, false);
    // The end event sits exactly on the clip's length. As the clip does not loop, the playhead
    // stops there, and the event must still fire.
    attack->event(0.3f, "Attack1start", "start").event(0.8f, "Attackend", "end");
    auto c = std::make_shared<AnimatorController>("hero");
    c->addBool("Idle", true).addBool("Run").addBool("Attack2").addTrigger("Hit");
    c->addState("Idle", idle).addState("Run", run).addState("Attack", attack).addState("Flinch", nullptr);
    c->addAnyStateTransition("Run", {AnimatorCondition::isTrue("Run")});
    c->addAnyStateTransition("Attack", {AnimatorCondition::isTrue("Attack2")});
    c->addAnyStateTransition("Flinch", {AnimatorCondition::trigger("Hit")});
    c->addTransition("Run", "Idle", {AnimatorCondition::isTrue("Idle"), AnimatorCondition::isFalse("Run")});
    // Waits for exit time 1, the end of the clip, even when Attack2 has already been cleared; the
    // third value makes the change immediate, without a blend.
    c->addTransition("Attack", "Idle", {AnimatorCondition::isFalse("Attack2")}, {true, 1.0f, 0.0f, false});
    // With no condition to wait for, Flinch is left again on the step after it was entered.
    c->addTransition("Flinch", "Idle", {});
    // Catches a mistake in the graph itself here, before it shows up as a puzzling failure in a
    // test that uses it.
    EXPECT_TRUE(c->problems().empty());
    return c;
}

TEST(AnimatorGraph, BoolsTriggersAndExitTimesMoveBetweenStates) {
    TestWorld w;
    GameObject* g = w.create("hero");
    auto* log = g->addComponent<EventLog>();
    auto* a = g->addComponent<Animator>(heroController());
    // The default state is entered by the first step, not when the component is added.
    EXPECT_EQ(a->currentState(), "");
    w.step();
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(a->getBool("Idle"));

    a->setBool("Idle", false);
    a->setBool("Run", true);
    w.step();
    EXPECT_EQ(a->currentState(), "Run");
    w.step(5);
    EXPECT_EQ(a->currentState(), "Run") << "an any-state transition does not restart its own state";
    // Six frames, not five: the step that enters the state already counts towards its time. A
    // restart on each step would leave this at a single frame, since the Run condition stays true
    // throughout.
    EXPECT_NEAR(a->stateSeconds(), 6.0f / 60.0f, 1e-5f);

    a->setBool("Run", false);
    a->setBool("Attack2", true);
    w.step();
    EXPECT_EQ(a->currentState(), "Attack");
    // Cleared early on purpose. After one step and half a second the swing is at about 0.52 of its
    // 0.8 s, so the exit time still holds it; the next half second takes it past the end.
    a->setBool("Attack2", false);
    w.run(0.5);
    EXPECT_EQ(a->currentState(), "Attack") << "waits for the swing to end";
    w.run(0.5);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(log->count("Attack1start:start"), 1);
    EXPECT_EQ(log->count("Attackend:end"), 1) << "a clip that does not loop fires its end event once";

    a->setTrigger("Hit");
    w.step();
    EXPECT_EQ(a->currentState(), "Flinch");
    EXPECT_FALSE(a->getBool("Hit")) << "the transition used the trigger up";
    // Hit is used up, so the transition from any state cannot pull the animator back into Flinch
    // on the next steps.
    w.step();
    EXPECT_EQ(a->currentState(), "Idle");
    w.step();
    EXPECT_EQ(a->currentState(), "Idle");

    // A wrong parameter name is reported in the log and does not stop the game.
    a->setBool("Jump", true);
    EXPECT_TRUE(Log::contains("controller hero has no bool parameter 'Jump'"));
}

TEST(AnimatorGraph, ValuesStartAtTheirDefaultsAndAnotherControllerStartsAfresh) {
    TestWorld w;
    GameObject* g = w.create("hero");
    auto* a = g->addComponent<Animator>(heroController());
    // Defaults can be read before the first step has entered any state.
    EXPECT_TRUE(a->getBool("Idle"));
    EXPECT_FALSE(a->getBool("Run"));
    a->setFloat("Sway", 0.25f);  // not in the graph: warned about, yet kept and read back
    EXPECT_FLOAT_EQ(a->getFloat("Sway"), 0.25f);
    EXPECT_FLOAT_EQ(a->getFloat("Unset"), 0.0f);
    a->setTrigger("Hit");
    a->resetTrigger("Hit");
    w.step();
    EXPECT_EQ(a->currentState(), "Idle") << "a trigger reset before the step is not used";

    a->setBool("Run", true);
    // Replacing the controller also replaces the parameter values: AttackSpeed gets the new
    // graph's default, and the stray Sway set above is forgotten.
    a->setController(attackController(1.0f));
    EXPECT_FLOAT_EQ(a->getFloat("AttackSpeed"), 1.0f);
    EXPECT_FLOAT_EQ(a->getFloat("Sway"), 0.0f);
    a->setFloat("AttackSpeed", 2.0f);
    w.step(30);
    // Thirty frames at speed 2 make 1.0 s, exactly one loop of the clip; the state's time keeps
    // counting and is not wrapped back to 0.
    EXPECT_NEAR(a->stateSeconds(), 2.0f * 30.0f / 60.0f, 1e-4f) << "the state's speed parameter is read";
}

TEST(AnimatorGraph, StopDisableAndTimeScaleHoldPlayback) {
    TestWorld w;
    GameObject* g = w.create("hero");
    auto* log = g->addComponent<EventLog>();
    auto* a = g->addComponent<Animator>(attackController(1.0f));
    w.run(0.25);
    a->stop();
    // Long enough to pass both events if playback went on; the playhead has to stay at 0.25.
    w.run(1.0);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_NEAR(a->stateSeconds(), 0.25f, 1e-4f);

    // Starts at 0.4, short of the event at 0.5, and lifts the stop. One step reaches about 0.417
    // and fires nothing; the next 0.1 s reaches about 0.517 and fires it once.
    a->play("Attack", 0.4f);
    w.step();
    EXPECT_FALSE(a->stopped());
    EXPECT_EQ(log->count("Attack1start:start"), 0);
    w.run(0.1);
    EXPECT_EQ(log->count("Attack1start:start"), 1);

    a->setEnabled(false);
    float held = a->normalizedTime();
    w.run(2.0);
    EXPECT_EQ(a->normalizedTime(), held);
    a->setEnabled(true);

    Time::setTimeScale(0.0f);
    w.run(2.0);
    EXPECT_EQ(a->normalizedTime(), held) << "a frozen game freezes animation";
    // Playback must go on from the held position, which the last check needs running time to show.
    Time::setTimeScale(1.0f);
    w.step();
    EXPECT_GT(a->normalizedTime(), held);
}

// A handler that kills its own object mid-step must not crash or fire the rest of the clip.
struct SelfDestruct : Component {
    int* calls = nullptr;  // outlives the component
    void awake() override {
        bindMethod("Attack1start", [this](std::string_view) {
            // Counts before destroying, because the handler must not rely on its own component
            // once the object is being destroyed.
            ++*calls;
            scene().destroy(&gameObject());
        });
    }
};

TEST(AnimatorGraph, AHandlerThatDestroysItsObjectEndsPlayback) {
    TestWorld w(0.25f);
    GameObject* g = w.create("bomb");
    int calls = 0;
    {
        Scene::BuildScope scope(w.scene());
        // The counter has to be set before the first step, where the handler writes through it.
        g->addComponent<SelfDestruct>()->calls = &calls;
        g->addComponent<Animator>(attackController(1.0f))->setFloat("AttackSpeed", 10.0f);
    }
    Handle<GameObject> h(g);
    // This one step moves the playhead 2.5 loops and passes the start event more than once, yet a
    // single call is allowed, as the first one destroys the receiver.
    w.step();
    EXPECT_FALSE(h);
    EXPECT_EQ(calls, 1);
    // Further steps show that the scene keeps no trace of the destroyed animator that it would
    // still try to play.
    w.step(3);
}

// A handler may destroy another animated object in the same pass: that one stops there.
struct DestroyOther : Component {
    Handle<GameObject> victim;
    void awake() override {
        bindMethod("Attack1start", [this](std::string_view) {
            // The killer's clip goes on looping and calls this again after the victim is gone, so
            // the handle is asked each time.
            if (GameObject* v = victim.get()) scene().destroy(v);
        });
    }
};
struct CountStarts : Component {
    int* calls = nullptr;  // outlives the component
    void awake() override {
        bindMethod("Attack1start", [this](std::string_view) { ++*calls; });
    }
};

TEST(AnimatorGraph, AHandlerThatDestroysAnotherAnimatedObjectStopsItInTheSamePass) {
    TestWorld w(0.25f);
    // The order matters: the killer is created and given its animator first, so its events fire
    // before the victim's turn.
    GameObject* killer = w.create("killer");
    GameObject* victim = w.create("victim");
    int victimCalls = 0;
    {
        Scene::BuildScope scope(w.scene());
        killer->addComponent<DestroyOther>()->victim = victim;
        killer->addComponent<Animator>(attackController(1.0f))->setFloat("AttackSpeed", 10.0f);
        victim->addComponent<CountStarts>()->calls = &victimCalls;
        victim->addComponent<Animator>(attackController(1.0f))->setFloat("AttackSpeed", 10.0f);
    }
    Handle<GameObject> h(victim);
    w.step();
    EXPECT_FALSE(h);
    EXPECT_EQ(victimCalls, 0) << "destroyed before its turn in the pass";
    w.step(3);
}

// --- poses --------------------------------------------------------------------------------

TEST(AnimatorPose, PartsMoveAroundTheirRestAndReturnToIt) {
    TestWorld w;
    GameObject* hero = w.create("hero");
    GameObject* body = w.create("Body", &hero->transform());
    GameObject* arm = w.create("ArmR", &body->transform());
    // Rest poses differ from zero so that the checks can tell a channel added to the rest pose
    // from one that replaces it.
    body->transform().setLocalPosition(Vec3(0, 1, 0));
    arm->transform().setLocalPosition(Vec3(0.4f, 0.2f, 0));

    auto idle = std::make_shared<AnimationClip>("idle", 1.0f, true);
    idle->pulse("Body", PoseProperty::Position, Vec3(0, 0.05f, 0));
    auto attack = std::make_shared<AnimationClip>("attack", 0.6f, true);
    attack->strike("Body/ArmR", Vec3(-60, 0, 0), Vec3(80, 0, 0), 0.2f, 0.35f);
    auto c = std::make_shared<AnimatorController>("hero");
    c->addBool("Attack2").addState("Idle", idle).addState("Attack", attack);
    c->addAnyStateTransition("Attack", {AnimatorCondition::isTrue("Attack2")});
    // This condition is true on every idle frame, so the bob below also relies on a transition
    // from any state not restarting its own state.
    c->addAnyStateTransition("Idle", {AnimatorCondition::isFalse("Attack2")});
    auto* a = hero->addComponent<Animator>(c);

    w.run(0.5);  // half the bob: the top
    EXPECT_NEAR(body->transform().localPosition().y, 1.05f, 1e-3f);
    w.run(0.5);
    EXPECT_NEAR(body->transform().localPosition().y, 1.0f, 1e-3f);

    a->setBool("Attack2", true);
    w.run(0.2);
    // Euler angles are read back in the range from 0 to 360, so -60 shows as 300.
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 300.0f, 1.0f);  // wound up: -60 degrees
    // The idle bob would have lifted the body above 1 by now, so an exact 1 shows that the
    // previous clip has let go of it.
    EXPECT_NEAR(body->transform().localPosition().y, 1.0f, 1e-6f) << "parts the clip does not move rest";
    w.run(0.15);
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 80.0f, 1.0f);
    EXPECT_EQ(arm->transform().localPosition(), Vec3(0.4f, 0.2f, 0)) << "rotation channels leave position alone";

    a->setBool("Attack2", false);
    // The transition has no blend time, so a single step must bring the arm all the way back, from
    // 80 degrees to rest.
    w.step();
    EXPECT_NEAR(glm::angle(arm->transform().localRotation()), 0.0f, 1e-4f) << "back at rest in the idle state";
}

// Parts destroyed or freed while the model plays (a weapon knocked off), and animators
// destroyed among others that play on: what is left keeps its pose, nothing gone is touched.
TEST(AnimatorPose, PlayingOnAfterPartsAndOtherAnimatorsAreGone) {
    TestWorld w;
    auto sway = std::make_shared<AnimationClip>("sway", 1.0f, true);
    sway->pulse("Body", PoseProperty::Position, Vec3(0, 0.5f, 0));
    sway->pulse("Body/Club", PoseProperty::Position, Vec3(0.5f, 0, 0));
    // All the models share one controller, so removing one model's parts must not disturb how the
    // others play.
    auto c = std::make_shared<AnimatorController>("sway");
    c->addState("Sway", sway);
    struct Model {
        GameObject* root;
        GameObject* body;
        GameObject* club;
    };
    std::vector<Model> models;
    for (int i = 0; i < 3; ++i) {
        GameObject* root = w.create("walker");
        GameObject* body = w.create("Body", &root->transform());
        GameObject* club = w.create("Club", &body->transform());
        root->addComponent<Animator>(c);
        models.push_back({root, body, club});
    }
    w.run(0.25);
    // The handle can be asked after the object is freed; the raw pointers in models[0].club and
    // models[1] must not be followed from here on.
    Handle<GameObject> club(models[0].club);
    w.scene().destroy(models[0].club);
    w.scene().destroy(models[1].root);
    w.step(2);
    ASSERT_FALSE(club);
    // Skips models[1], whose objects are gone. Each pass runs the world on: the first compares the
    // sway at about 0.28 and 0.53 of the loop, the second at about 0.53 and 0.78.
    for (const Model& m : {models[0], models[2]}) {
        const float before = m.body->transform().localPosition().y;
        w.run(0.25);
        EXPECT_NE(m.body->transform().localPosition().y, before) << "still playing";
    }
    // At about 0.78 of the loop the surviving club is still away from its rest at x = 0.
    EXPECT_NE(models[2].club->transform().localPosition().x, 0.0f);
}

TEST(AnimatorPose, TransitionsBlendOverTheirDuration) {
    TestWorld w;
    GameObject* hero = w.create("hero");
    GameObject* body = w.create("Body", &hero->transform());
    auto up = std::make_shared<AnimationClip>("up", 1.0f, true);
    // A single key holds the same offset throughout the clip, so any change in height comes from
    // the blend alone.
    up->channel("Body", PoseProperty::Position, {{0.0f, Vec3(0, 1, 0)}});
    auto c = std::make_shared<AnimatorController>("blend");
    c->addBool("Up").addState("Rest", nullptr).addState("Up", up);
    // No exit time, and a blend of 0.5 s from the empty Rest state.
    c->addAnyStateTransition("Up", {AnimatorCondition::isTrue("Up")}, {false, 1.0f, 0.5f, false});
    auto* a = hero->addComponent<Animator>(c);
    w.step();
    a->setBool("Up", true);
    w.run(0.25);
    // Halfway through the blend the body has half the offset. One frame is 1/60 of 0.5 s, about
    // 0.033 of the height, so the tolerance allows for being one frame off.
    EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 0.04f);
    w.run(0.3);
    // After 0.55 s the blend is over, and the pose must be exactly the clip's, with nothing of
    // Rest mixed in.
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 1.0f);
}

// --- data ---------------------------------------------------------------------------------

TEST(AnimatorData, AControllerReadsFromJson) {
    const char* text = R"({
      "name": "smith",
      "parameters": [{"name": "Work", "type": "bool"}, {"name": "Pace", "type": "float", "default": 2}],
      "clips": [{"name": "hammer", "length": 0.5, "loop": true,
                 "events": [{"time": 0.25, "handler": "Strike", "arg": "anvil"}],
                 "channels": [{"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.25, 90, 0, 0], [0.5, 0, 0, 0]]}]}],
      "states": [{"name": "Rest"}, {"name": "Hammer", "clip": "hammer", "speedParameter": "Pace"}],
      "defaultState": "Rest",
      "transitions": [{"from": "Any", "to": "Hammer", "conditions": [{"parameter": "Work", "mode": "if"}]}]
    })";
    std::string err;
    auto c = AnimatorController::fromJson(text, err);
    ASSERT_TRUE(c) << err;
    TestWorld w;
    GameObject* g = w.create("smith");
    // Gives the clip's "Arm" channel a part to move.
    w.create("Arm", &g->transform());
    auto* log = g->addComponent<EventLog>();
    auto* a = g->addComponent<Animator>(c);
    w.step();
    EXPECT_EQ(a->currentState(), "Rest");
    a->setBool("Work", true);
    w.run(1.0);
    EXPECT_EQ(a->currentState(), "Hammer");
    // In one second at pace 2 the half-second clip runs four loops, with the event at 0.25, 0.75,
    // 1.25 and 1.75 clip seconds. The pace comes from the default in the text; the test does not
    // set it.
    EXPECT_EQ(log->count("Strike:anvil"), 4) << "pace 2: four strikes a second";

    // Pairs a faulty text with a fragment its error message must contain, so the rest of the
    // wording may change freely.
    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad bad[] = {
        {"{", "parse"},
        {R"({"states": [{"name": "A", "clip": "nope"}]})", "unknown clip 'nope'"},
        {R"({"parameters": [{"name": "X", "type": "int"}]})", "unknown type 'int'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "unknown state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "Q"}]}]})",
         "unknown parameter 'Q'"},
        {R"({"clips": [{"name": "c", "length": 0}]})", "length above 0"},
        {R"({"clips": [{"name": "c", "channels": [{"property": "colour", "keys": []}]}]})", "unknown property"},
        {R"({"clips": [{"name": "c", "channels": [{"property": "scale", "keys": [[0, 1]]}]}]})", "[time, x, y, z]"},
    };
    for (const Bad& b : bad) {
        // A fresh string for each case, so that a message left by the one before cannot satisfy
        // the check.
        std::string e;
        EXPECT_FALSE(AnimatorController::fromJson(b.text, e)) << b.text;
        EXPECT_NE(e.find(b.error), std::string::npos) << b.text << " -> " << e;
    }
}

} // namespace
} // namespace eng::test
