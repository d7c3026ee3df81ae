/*
 * Runs tweens in a TestWorld stepped at a chosen frame length, then compares the objects'
 * transforms, the completion counters and the returned handles with what each tween should have
 * left. A test starts tweens, lets run or step pass the time, and only then looks, so the order of
 * the calls is the timeline. Lambdas capture locals by reference, so these outlive the runs that
 * call them. End values are compared with ==, because game code tests for them that way.
 */
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::test {
namespace {

struct TweenCase {
    const char* name;
    float fps;
    Ease ease;
};

class TweenEnd : public ::testing::TestWithParam<TweenCase> {};

// The loop runs to 2.0 s, past both the 1.5 s move and the 1.0 s scale, so a second completion
// would also be counted.
TEST_P(TweenEnd, EndsExactlyOnTheTargetAndCompletesOnce) {
    const TweenCase c = GetParam();
    TestWorld w(1.0f / c.fps);
    GameObject* pos = w.create("pos");
    pos->transform().setLocalPosition(Vec3(3.3f, 1.1f, -7.7f));
    const Vec3 target(0.0f, -8.5f, 10.5f);
    int completions = 0;
    double completedAt = -1;
    Tween::moveLocal(pos->transform(), target, 1.5f).setEase(c.ease).onComplete([&] {
        ++completions;
        completedAt = Time::time();
    });
    GameObject* sapling = w.create("sapling");
    sapling->transform().setLocalScale(Vec3(1.3f));
    Tween::scale(sapling->transform(), 0.9f, 1.0f).setEase(c.ease);

    // Starts at the object's own y, so the first step is already compared with the start; y then
    // has to fall from 1.1 to -8.5.
    float lastY = 1.1f;
    bool monotonic = true, inBetween = false;
    while (Time::time() < 2.0f) {
        w.step();
        float y = pos->transform().localPosition().y;
        // OutBack is excused because it overshoots the target and comes back, so its y rises near
        // the end. The 1e-6 forgives rounding only.
        if (y > lastY + 1e-6f && c.ease != Ease::OutBack) monotonic = false;
        if (y < 1.0f && y > -8.4f) inBetween = true;
        lastY = y;
    }
    EXPECT_EQ(pos->transform().localPosition(), target) << "exactly, not nearly";
    EXPECT_EQ(sapling->transform().localScale().x, 0.9f);
    EXPECT_EQ(completions, 1);
    EXPECT_GE(completedAt, 1.5 - 1e-4);
    // At 37 fps a frame lasts about 0.027 s, so the completion must fall between 1.5 and about
    // 1.527 s.
    EXPECT_LT(completedAt, 1.5 + 1.0 / c.fps + 1e-4) << "completes in the frame the time is up";
    EXPECT_TRUE(monotonic);
    EXPECT_TRUE(inBetween) << "a value tween moves through the values, it does not snap";
    EXPECT_EQ(Tween::activeCount(w.scene()), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, TweenEnd,
                         ::testing::Values(TweenCase{"linear60", 60.0f, Ease::Linear}, TweenCase{"outQuad144", 144.0f, Ease::OutQuad},
                                           TweenCase{"inOutSine37", 37.0f, Ease::InOutSine},
                                           TweenCase{"outBack30", 30.0f, Ease::OutBack}),
                         [](const auto& info) { return std::string(info.param.name); });

// Swells and shrinks between 0.9 and 1.3 by testing the exact end values, one second per way.
struct Sapling : Component {
    int flips = 0;
    // The first tween starts here because update acts only on an end value; without it the pulse
    // would not begin.
    void onEnable() override { Tween::scale(transform(), 0.9f, 1.0f); }
    void update() override {
        float x = transform().localScale().x;
        // Exact comparison: a tween that stopped at 1.2999999 would match neither branch and the
        // pulse would stand still. The new tween must also move the scale off the end value before
        // the next update, or one end would count twice.
        if (x == 1.3f) {
            Tween::scale(transform(), 0.9f, 1.0f);
            ++flips;
        } else if (x == 0.9f) {
            Tween::scale(transform(), 1.3f, 1.0f);
            ++flips;
        }
    }
};

TEST(Tween, ExactEndsLetAPulseTestForItsValues) {
    TestWorld w(1.0f / 60.0f);
    GameObject* g = w.create("sapling");
    auto* s = g->addComponent<Sapling>();
    // The ends fall at about 1, 2, up to 6 s; the extra 0.1 s leaves room for frame rounding
    // without reaching a seventh.
    w.run(6.1);
    EXPECT_EQ(s->flips, 6) << "one flip at the end of every second";
    EXPECT_GE(g->transform().localScale().x, 0.9f);
    EXPECT_LE(g->transform().localScale().x, 1.3f);
}

// A finished tween's state serves the next tween once no handle holds it: the new tween starts
// clean (no old target, ease, delay or completion), and a handle kept by the game keeps its
// tween's state to itself, so killing through it never reaches a newer tween.
TEST(Tween, AFinishedTweenLeavesNothingBehindForTheNextOne) {
    TestWorld w(1.0f / 60.0f);
    GameObject* first = w.create("first");
    GameObject* second = w.create("second");
    int firstDone = 0, secondDone = 0;
    // Everything here differs from the defaults, so that any setting left over would show in the
    // later tweens. It is over at 0.7 s, within the run below.
    Tween::moveLocal(first->transform(), Vec3(3, 0, 0), 0.5f).setEase(Ease::Linear).setDelay(0.2f).onComplete([&] { ++firstDone; });
    TweenHandle kept = Tween::scale(first->transform(), Vec3(2.0f), 0.25f).onComplete([&] { ++firstDone; });
    w.run(1.0);
    ASSERT_EQ(firstDone, 2);
    for (int round = 0; round < 3; ++round) {
        // The handle dies with each round, so the state of one round's tween is free for the next
        // round.
        TweenHandle h = Tween::moveLocal(second->transform(), Vec3(0, 0, static_cast<float>(round + 1)), 0.5f).onComplete([&] { ++secondDone; });
        kept.kill(true);  // the old handle's tween is over: nothing happens
        w.run(0.25);
        // A leftover delay of 0.2 s would leave only 0.05 s of movement, about 0.19 of the way,
        // and a leftover linear ease would give 0.5; both miss 0.75 by more than the tolerance.
        EXPECT_TRUE(h.isActive()) << "round " << round << ": no delay was left over, nor was it killed";
        // Halfway through its own default ease (out, quadratic): three quarters of the way.
        EXPECT_NEAR(second->transform().localPosition().z, static_cast<float>(round) + 0.75f, 0.05f) << "round " << round;
        w.run(0.5);
        EXPECT_EQ(secondDone, round + 1) << "round " << round;
        EXPECT_EQ(second->transform().localPosition(), Vec3(0, 0, static_cast<float>(round + 1)));
    }
    EXPECT_EQ(firstDone, 2) << "no completion ran twice";
    EXPECT_EQ(first->transform().localPosition(), Vec3(3, 0, 0)) << "the first object was left where its tween ended";
    EXPECT_EQ(first->transform().localScale(), Vec3(2.0f));
}

TEST(Tween, ATweenOfADestroyedObjectEndsSilently) {
    TestWorld w;
    GameObject* g = w.create("coin");
    bool completed = false;
    TweenHandle h = Tween::moveLocal(g->transform(), Vec3(5, 0, 0), 1.0f).onComplete([&] { completed = true; });
    w.run(0.5);
    w.scene().destroy(g);
    // Long enough for the second half of the tween, so a completion that still ran would have come
    // by now.
    w.run(1.0);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.isActive());

    // A value tween linked to an object goes with it too.
    GameObject* panel = w.create("panel");
    float fill = 0;
    Tween::value(0.0f, 1.0f, 1.0f, [&](float v) { fill = v; }).setLink(*panel).onComplete([&] { completed = true; });
    w.run(0.5);
    float at = fill;
    // Shows that the tween had moved before its object went; otherwise the equality below would
    // hold for one that did not start.
    EXPECT_GT(at, 0.0f);
    w.scene().destroy(panel);
    w.run(1.0);
    EXPECT_EQ(fill, at);
    EXPECT_FALSE(completed);
}

TEST(Tween, ScaledTweensHoldWhileFrozenAndUnscaledOnesRun) {
    TestWorld w;
    float scaled = 0, unscaled = 0;
    Tween::value(0.0f, 10.0f, 1.0f, [&](float v) { scaled = v; }).setEase(Ease::Linear);
    Tween::value(0.0f, 10.0f, 1.0f, [&](float v) { unscaled = v; }).setEase(Ease::Linear).setUnscaled();
    w.run(0.25);
    // Both stand near 2.5 here. The unscaled one has 0.75 s left and finishes during the frozen
    // second; the scaled one needs the scale back at 1 for its own 0.75 s.
    Time::setTimeScale(0.0f);
    float held = scaled;
    w.run(1.0);
    EXPECT_EQ(scaled, held);
    EXPECT_EQ(unscaled, 10.0f);
    Time::setTimeScale(1.0f);
    w.run(1.0);
    EXPECT_EQ(scaled, 10.0f);
}

TEST(Tween, KillStopsOrFinishesAndDelayWaits) {
    TestWorld w;
    GameObject* g = w.create("cam");
    int done = 0;
    TweenHandle a = Tween::moveLocal(g->transform(), Vec3(0, 0, 10), 1.0f).onComplete([&] { ++done; });
    w.run(0.5);
    Vec3 mid = g->transform().localPosition();
    // Without the complete argument the object stays where it is and the completion does not run.
    a.kill();
    w.run(1.0);
    EXPECT_EQ(g->transform().localPosition(), mid);
    EXPECT_EQ(done, 0);

    TweenHandle b = Tween::rotateLocal(g->transform(), Vec3(16, 90, 0), 1.0f).onComplete([&] { ++done; });
    w.step();
    // Returns how many tweens it ended: one, since the killed move no longer counts. Completing
    // jumps to the end after a single step and runs the completion.
    EXPECT_EQ(Tween::kill(g->transform(), /*complete*/ true), 1);
    EXPECT_EQ(done, 1);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(g->transform().localRotation(), quatFromEuler(Vec3(16, 90, 0)))), 1.0f, 1e-6f);
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(b.completed());

    g->transform().setLocalScale(Vec3(1));
    Tween::scale(g->transform(), 2.0f, 0.5f).setDelay(0.5f);
    // 0.45 s is still inside the delay; with the next 0.6 s the total is 1.05 s, just past delay
    // plus duration.
    w.run(0.45);
    EXPECT_EQ(g->transform().localScale().x, 1.0f);
    w.run(0.6);
    EXPECT_EQ(g->transform().localScale().x, 2.0f);
}

} // namespace
} // namespace eng::test
