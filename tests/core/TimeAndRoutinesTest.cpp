/*
 * Checks work that is spread over frames: coroutines owned by a component, calls scheduled by
 * name, and the seeded random ranges. Host supplies the routines and logs each stage, a TestWorld
 * moves game time forward, and the tests compare the log or the call count before and after a wait
 * is due. Scheduled work follows scaled time, and routines end when their owner is deactivated or
 * destroyed. The random tests share one global generator, so they set its seed first.
 */
#include "engine/core/Routine.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class Host : public Component {
public:
    std::vector<std::string> log;
    int calls = 0;
    void awake() override {
        // Calls are scheduled by text, so the name must be bound before invoke is used. Doing it
        // in awake makes it ready as soon as addComponent returns on an active object.
        bindMethod("Ping", [this] { ++calls; });
    }
    // The mark is taken by value, so the coroutine keeps its own copy. A reference to a temporary
    // would dangle after the first wait.
    Routine waitThenMark(double s, std::string mark) {
        co_await seconds(s);
        log.push_back(mark);
    }
    Routine frames() {
        log.push_back("f0");
        co_await nextFrame();
        log.push_back("f1");
        co_await nextFrame();
        log.push_back("f2");
    }
    Routine nested() {
        log.push_back("outer-begin");
        // The caller stays suspended until the inner routine has finished, which puts "inner"
        // between the two outer marks.
        co_await waitThenMark(0.1, "inner");
        log.push_back("outer-end");
    }
    // The pointer is read again on later frames, so the flag must outlive the routine.
    Routine untilFlag(bool* flag) {
        co_await until([flag] { return *flag; });
        log.push_back("flag");
    }
    Routine fixed() {
        co_await fixedStep();
        log.push_back("fixed");
    }
};

TEST(Routines, SecondsOfGameTime) {
    test::TestWorld world(0.01f);
    auto* h = world.create("h")->addComponent<Host>();
    h->startCoroutine(h->waitThenMark(0.5, "done"));
    // The checks fall at 0.45 s and 0.55 s, on either side of the 0.5 s wait.
    world.run(0.45);
    EXPECT_TRUE(h->log.empty());
    world.run(0.1);
    EXPECT_EQ(h->log, std::vector<std::string>{"done"});
    EXPECT_EQ(world.scene().liveRoutines(), 0u) << "a finished routine is freed";
}

TEST(Routines, TimeScaleZeroFreezesScaledWaits) {
    test::TestWorld world(0.01f);
    auto* h = world.create("h")->addComponent<Host>();
    h->startCoroutine(h->waitThenMark(0.2, "done"));
    world.scene().time().timeScale = 0.0f;
    world.run(5.0);
    EXPECT_TRUE(h->log.empty());
    world.scene().time().timeScale = 1.0f;
    // Frozen time does not count towards the wait: after 5 s at scale 0 the full 0.2 s is still to
    // come, and 0.25 s covers it.
    world.run(0.25);
    EXPECT_EQ(h->log.size(), 1u);
}

TEST(Routines, RunAtOnceUntilTheFirstWaitThenOncePerFrame) {
    test::TestWorld world;
    auto* h = world.create("h")->addComponent<Host>();
    // The routine runs to its first wait inside startCoroutine, so "f0" is logged before any
    // frame.
    h->startCoroutine(h->frames());
    EXPECT_EQ(h->log, std::vector<std::string>{"f0"});
    world.step();
    EXPECT_EQ(h->log.size(), 2u);
    world.step();
    EXPECT_EQ(h->log.size(), 3u);
}

TEST(Routines, NestedRoutineCompletesInsideItsCaller) {
    test::TestWorld world(0.01f);
    auto* h = world.create("h")->addComponent<Host>();
    h->startCoroutine(h->nested());
    world.run(0.2);
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST(Routines, UntilAndFixedStep) {
    test::TestWorld world(0.01f);
    auto* h = world.create("h")->addComponent<Host>();
    bool flag = false;
    h->startCoroutine(h->untilFlag(&flag));
    // Frames last 0.01 s and the fixed step 0.02 s, so the first fixed step falls in the second
    // frame.
    h->startCoroutine(h->fixed());
    world.step();
    EXPECT_TRUE(h->log.empty()) << "no fixed step is due after 0.01 s";
    world.step();
    EXPECT_EQ(h->log, std::vector<std::string>{"fixed"});
    flag = true;
    world.step();
    EXPECT_EQ(h->log.back(), "flag");
}

TEST(Routines, EndWithTheirOwnerAndWhenStopped) {
    test::TestWorld world(0.01f);
    auto* h = world.create("h")->addComponent<Host>();
    h->startCoroutine(h->waitThenMark(0.1, "a"));
    RoutineId b = h->startCoroutine(h->waitThenMark(0.1, "b"));
    // Both routines have the same delay, so only the stop can explain why "b" is missing.
    h->stopCoroutine(b);
    world.run(0.2);
    EXPECT_EQ(h->log, std::vector<std::string>{"a"});

    auto* g = world.create("g");
    auto* doomed = g->addComponent<Host>();
    doomed->startCoroutine(doomed->waitThenMark(0.1, "never"));
    world.scene().destroy(g);
    world.run(0.3);  // must not resume into a destroyed component
    // The component is gone by now and its log cannot be read, so the scene's routine count is
    // checked instead.
    EXPECT_EQ(world.scene().liveRoutines(), 0u);

    auto* sleeper = world.create("s")->addComponent<Host>();
    sleeper->startCoroutine(sleeper->waitThenMark(0.1, "x"));
    // No frame passes between switching off and on, so the routine must end in setActive itself
    // and must not resume afterwards.
    sleeper->gameObject().setActive(false);
    sleeper->gameObject().setActive(true);
    world.run(0.2);
    EXPECT_TRUE(sleeper->log.empty()) << "deactivation ends the object's routines";
}

TEST(DelayedCalls, EachScheduledCallRunsOnce) {
    test::TestWorld world(0.01f);
    auto* h = world.create("h")->addComponent<Host>();
    h->invoke("Ping", 0.1f);
    // A second call with the same name and delay is added and does not replace the first: two have
    // run by 0.15 s, and the third follows at 0.3 s.
    h->invoke("Ping", 0.1f);
    h->invoke("Ping", 0.3f);
    EXPECT_TRUE(h->isInvoking("Ping"));
    world.run(0.15);
    EXPECT_EQ(h->calls, 2);
    world.run(1.0);
    EXPECT_EQ(h->calls, 3);
    EXPECT_FALSE(h->isInvoking("Ping"));
}

TEST(DelayedCalls, CancelRepeatAndTimeScale) {
    test::TestWorld world(0.01f);
    auto* h = world.create("h")->addComponent<Host>();
    h->invoke("Ping", 0.1f);
    h->cancelInvoke("Ping");
    world.run(0.2);
    EXPECT_EQ(h->calls, 0);
    h->invokeRepeating("Ping", 0.0f, 0.25f);
    // Runs slightly past 1.0 s so that the call due at exactly 1.0 is included.
    world.run(1.005);
    EXPECT_EQ(h->calls, 5) << "at 0, 0.25, 0.5, 0.75 and 1.0";
    // Without a name it cancels the repeating call as well, leaving only the new delayed call to
    // be tested at time scale 0.
    h->cancelInvoke();
    h->invoke("Ping", 0.05f);
    world.scene().time().timeScale = 0.0f;
    world.run(1.0);
    EXPECT_EQ(h->calls, 5) << "scaled delays stand still at time scale 0";
}

TEST(RandomRanges, IntegersIncludeBothBounds) {
    Random::seed(42);
    struct Case { int lo, hi; };
    // {7, 7} has a single possible value, and {5, 2} passes its bounds in reverse, which must
    // still draw from 2 to 5.
    for (Case c : {Case{0, 1}, Case{1, 5}, Case{-3, 3}, Case{7, 7}, Case{5, 2}}) {
        int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        // One counter per possible value: -3 to 3 needs 7, and the value -3 lands at index 0.
        std::vector<int> seen(static_cast<size_t>(hi - lo + 1), 0);
        for (int i = 0; i < 2000; ++i) {
            int v = Random::range(c.lo, c.hi);
            // These are ASSERTs because a value out of range would index outside the counters
            // below.
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            ++seen[static_cast<size_t>(v - lo)];
        }
        for (int n : seen) EXPECT_GT(n, 0) << "every value in [" << lo << ", " << hi << "] drawn";
    }
}

TEST(RandomRanges, SameSeedSameSequence) {
    Random::seed(7);
    std::vector<int> a, b;
    for (int i = 0; i < 50; ++i) a.push_back(Random::range(0, 1000));
    // Setting the same seed again restarts the sequence, so the second 50 draws must repeat the
    // first 50.
    Random::seed(7);
    for (int i = 0; i < 50; ++i) b.push_back(Random::range(0, 1000));
    EXPECT_EQ(a, b);
}

} // namespace
