/*
 * Feeds the joystick injected keys, pointers and gamepad pushes and checks the moves and move-ends
 * it reports. Each test builds its own JoystickWorld, which resets the shared Input on the way in
 * and out, so a key left held doesn't leak into the next test. Tests inject first and then step a
 * frame, during which the fixture's listeners collect the reports. Pacing comes first, then the
 * input sources and which of them wins, then the lifetime of listeners and of the joystick.
 */
#include "tests/input/InputFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::test {
namespace {

using PT = PointerEvent::Type;

// --- report rate --------------------------------------------------------------------------

struct RateCase {
    float fps;
    // Sixty reports a second spread over the frame rate: 60 / 30 gives exactly 2 per frame, while
    // 60 / 144 is about 0.42, so a frame there gets 0 or 1.
    int minPerFrame, maxPerFrame;  // after the first frame
};

class JoystickRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(JoystickRate, ReportsSixtyTimesPerSecondWhateverTheFrameRate) {
    const RateCase c = GetParam();
    JoystickWorld w(1.0f / c.fps);
    w.input().injectKey(Key::W, true);
    EXPECT_EQ(w.step(), 1) << "the press reports at once";
    // At 144 fps this is 432 frames, at 30 fps it is 90; both should carry 180 reports.
    const int frames = static_cast<int>(std::lround(c.fps * 3.0f));  // three more seconds held
    // The start values lie outside any expected count, so the first frame replaces lo, and hi can
    // only grow.
    int lo = 1000, hi = 0;
    for (int i = 0; i < frames; ++i) {
        int n = w.step();
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    // 1 + 180 reports over three seconds, never bunched beyond what the frame time needs.
    EXPECT_NEAR(static_cast<double>(w.moves.size()), 181.0, 1.0);
    EXPECT_EQ(lo, c.minPerFrame);
    EXPECT_EQ(hi, c.maxPerFrame);
    for (Vec2 v : w.moves) EXPECT_EQ(v, Vec2(0.0f, 1.0f));
    EXPECT_EQ(w.ends, 0);

    w.input().injectKey(Key::W, false);
    // The release frame sends a move-end in place of a move, not both.
    EXPECT_EQ(w.step(), 0);
    EXPECT_EQ(w.ends, 1);
    w.steps(10);
    EXPECT_EQ(w.ends, 1) << "one move-end per release";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, JoystickRate,
                         ::testing::Values(RateCase{30.0f, 2, 2}, RateCase{60.0f, 1, 1}, RateCase{144.0f, 0, 1}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.fps)) + "fps"; });

TEST(Joystick, AStallDoesNotFlingAndAFrozenGameGetsNoReports) {
    JoystickWorld w;
    w.input().injectKey(Key::D, true);
    w.step();
    // The next line steps the scene directly to pass its own frame time, which bypasses the
    // fixture's step() and its reset of this counter.
    w.movesThisFrame = 0;
    w.world.scene().step(2.0f);  // a two-second hitch
    // At 60 a second, two seconds would be owed 120 reports; the cap cuts that down, and the rest
    // must not be paid out later.
    EXPECT_EQ(w.movesThisFrame, w.joystick->maxReportsPerFrame);

    Time::setTimeScale(0.0f);
    size_t before = w.moves.size();
    w.steps(60);
    EXPECT_EQ(w.moves.size(), before) << "frozen game: the hero must not turn";
    // The time scale is set through a static call rather than on this world, so it has to be back
    // at 1 before the test ends too.
    Time::setTimeScale(1.0f);
    EXPECT_EQ(w.step(), 1) << "pacing resumes without a burst";

    Time::setTimeScale(0.0f);
    w.input().injectKey(Key::D, false);
    w.step();
    EXPECT_EQ(w.ends, 1) << "a release while frozen still ends the move";
    Time::setTimeScale(1.0f);
}

// --- sources ------------------------------------------------------------------------------

TEST(Joystick, DragOutsideButtonsSteersFromWhereItStarted) {
    JoystickWorld w;
    // The later positions are written in terms of this radius, so only the check below depends on
    // the screen size.
    const float r = w.joystick->radiusPixels();
    EXPECT_FLOAT_EQ(r, 72.0f);  // a tenth of the 720-pixel side of the default screen

    w.input().injectPointer(PT::Down, 1, Vec2(300, 200));
    w.step();
    EXPECT_TRUE(w.joystick->dragActive());
    EXPECT_EQ(w.joystick->dragOrigin(), Vec2(300, 200));
    ASSERT_EQ(w.moves.size(), 1u);
    EXPECT_EQ(w.moves[0], Vec2(0.0f)) << "touching reports a still stick";

    // Half a radius is 36 pixels, which gives a deflection of 36 / 72 = 0.5.
    w.input().injectPointer(PT::Move, 1, Vec2(300 + r / 2, 200));
    w.step();
    EXPECT_NEAR(w.moves.back().x, 0.5f, 1e-6f);
    EXPECT_NEAR(w.moves.back().y, 0.0f, 1e-6f);

    // Beyond the rim the knob stays on it and the vector keeps length 1.
    w.input().injectPointer(PT::Move, 1, Vec2(300, 200 - 5 * r));
    w.step();
    // The knob offset is in pixels and the report is in radii: the finger is 360 pixels below the
    // origin, the offset is cut to 72 and the report is (0, -1).
    EXPECT_NEAR(glm::length(w.joystick->knobOffset()), r, 1e-3f);
    EXPECT_NEAR(w.moves.back().y, -1.0f, 1e-6f);
    EXPECT_LE(glm::length(w.moves.back()), 1.0f);

    // Another finger neither moves nor releases the stick.
    w.input().injectPointer(PT::Down, 2, Vec2(900, 600));
    w.input().injectPointer(PT::Up, 2, Vec2(900, 600));
    w.step();
    EXPECT_TRUE(w.joystick->dragActive());
    EXPECT_EQ(w.joystick->dragOrigin(), Vec2(300, 200));

    w.input().injectPointer(PT::Up, 1, Vec2(300, 200 - 5 * r));
    w.step();
    EXPECT_FALSE(w.joystick->dragActive());
    EXPECT_EQ(w.ends, 1);
}

// Stands in for the UI system (order -50): takes every pointer that goes down on its button.
struct FakeButtonSystem : SceneSystem {
    FakeButtonSystem() { order = -50; }
    // Marks events in place through the reference, which is how the joystick gets to see the flag.
    // Only a Down is marked; later moves of the same pointer stay unmarked.
    void onInput(Scene&) override {
        for (PointerEvent& p : Input::instance().pointerEvents())
            if (p.type == PointerEvent::Type::Down && p.position.x < 100) p.consumedByUi = true;
    }
};

TEST(Joystick, IgnoresPointersTheUiTookAndTheSecondaryButton) {
    JoystickWorld w;
    w.world.scene().addSystem(std::make_shared<FakeButtonSystem>());
    w.input().injectPointer(PT::Down, 0, Vec2(50, 50));
    w.step();
    // The pointer is now well off the button, but its press was taken, and a move alone must not
    // start a drag.
    w.input().injectPointer(PT::Move, 0, Vec2(400, 50));
    w.step();
    EXPECT_FALSE(w.joystick->dragActive());
    EXPECT_TRUE(w.moves.empty());
    w.input().injectPointer(PT::Up, 0, Vec2(400, 50));
    w.step();

    // The last argument selects the secondary button. At x = 500 the press is outside the fake
    // button, so it is the button number that keeps the drag from starting.
    w.input().injectPointer(PT::Down, 0, Vec2(500, 300), 1);
    w.step();
    EXPECT_TRUE(w.input().secondaryButtonDown());
    EXPECT_FALSE(w.joystick->dragActive());
    w.step();
    EXPECT_FALSE(w.input().secondaryButtonDown()) << "pressed this frame only";
}

TEST(Joystick, KeyboardAndGamepadFeedIt) {
    JoystickWorld w;
    w.input().injectKey(Key::Up, true);
    w.input().injectKey(Key::A, true);
    w.step();
    // Up and A together make (-1, 1), which is scaled to length 1: each part becomes about 0.707,
    // so diagonals aren't faster.
    EXPECT_NEAR(w.moves.back().x, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(w.moves.back().y, std::sqrt(0.5f), 1e-6f);
    w.input().injectKey(Key::Up, false);
    w.input().injectKey(Key::A, false);
    w.step();
    EXPECT_EQ(w.ends, 1);

    struct Case {
        Vec2 stick;
        bool held;
        Vec2 value;
    };
    // The expected values fit a dead zone of 0.2: 0.15 falls inside it, and 0.6 becomes (0.6 -
    // 0.2) / (1 - 0.2) = 0.5.
    const Case cases[] = {
        {{0.15f, 0.0f}, false, {0, 0}},          // inside the dead zone
        {{0.6f, 0.0f}, true, {0.5f, 0}},         // rescaled past the dead zone
        {{0.0f, -1.0f}, true, {0, -1}},
        {{1.0f, 1.0f}, true, {std::sqrt(0.5f), std::sqrt(0.5f)}},  // corners clamp to length 1
    };
    for (const Case& c : cases) {
        w.input().injectGamepadStick(c.stick);
        w.step();
        EXPECT_EQ(w.joystick->held(), c.held) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(w.joystick->value().x, c.value.x, 1e-5f);
        EXPECT_NEAR(w.joystick->value().y, c.value.y, 1e-5f);
    }

    // A drag wins over the stick while it lasts, without a move-end in between.
    int endsBefore = w.ends;
    // The stick is still pushed to (1, 1) from the last case, so two sources are active at once
    // here.
    w.input().injectPointer(PT::Down, 0, Vec2(600, 300));
    w.input().injectPointer(PT::Move, 0, Vec2(600, 300 + w.joystick->radiusPixels()));
    w.step();
    EXPECT_NEAR(w.moves.back().y, 1.0f, 1e-6f);
    EXPECT_NEAR(w.moves.back().x, 0.0f, 1e-6f);
    // Lifting the finger hands control back to the stick that is still pushed. The joystick stays
    // held throughout, hence no move-end and a value of 0.707 again.
    w.input().injectPointer(PT::Up, 0, Vec2(600, 300));
    w.step();
    EXPECT_EQ(w.ends, endsBefore);
    EXPECT_NEAR(w.joystick->value().x, std::sqrt(0.5f), 1e-5f);
}

// --- listeners ----------------------------------------------------------------------------

struct Hero : Component {
    int moves = 0;
    void start() override {
        // Passing the component as the owner ties the subscription to its life, unlike the
        // fixture's listeners, which have no owner. The joystick must exist before a Hero starts,
        // because the result of find is used unchecked.
        Joystick::find(scene())->onMove.add(*this, [this](Vec2) { ++moves; });
    }
};

TEST(Joystick, ADestroyedListenerIsNeverCalledAndAReplacementIs) {
    JoystickWorld w;
    ASSERT_EQ(Joystick::find(w.world.scene()), w.joystick);
    GameObject* old = w.world.create("Player");
    Hero* oldHero = old->addComponent<Hero>();
    // Lets the old hero start and subscribe before he is destroyed; without this frame there would
    // be no listener to drop.
    w.step();
    w.world.scene().destroy(old);
    w.step();
    Hero* hero = w.world.create("Player")->addComponent<Hero>();
    w.step();
    w.input().injectKey(Key::S, true);
    // Three frames at 60 fps give one report each.
    w.steps(3);
    EXPECT_EQ(hero->moves, 3);
    EXPECT_EQ(w.joystick->onMove.size(), 2u) << "the test's own listener and the new hero";
    (void)oldHero;
}

TEST(Joystick, DisablingWhileHeldEndsTheMove) {
    JoystickWorld w;
    w.input().injectKey(Key::W, true);
    w.step();
    w.joystick->setEnabled(false);
    // Checked without a step in between: the move-end comes from the disabling itself, not from
    // the next frame.
    EXPECT_EQ(w.ends, 1);
    size_t n = w.moves.size();
    // W is still held during these frames, so the silence is due to the disabled joystick alone.
    w.steps(5);
    EXPECT_EQ(w.moves.size(), n);
}

} // namespace
} // namespace eng::test
