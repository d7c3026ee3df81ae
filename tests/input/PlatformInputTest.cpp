// The platform path, with SDL's dummy video driver: no display needed.
#include "tests/input/InputFixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace eng::test {
namespace {

// Gives each test a fresh SDL session with a 640 by 480 window, so events go through SDL's own
// queue instead of being injected.
class PlatformInput : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during SDL_Init, so this has to be set first.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Creating a window queues events of its own; they are collected and thrown away so that a
        // test sees only what it pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, in which case the window may be
        // null.
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // Fills the button part of the event union, so it suits only button presses and releases.
    // Coordinates are SDL's, with y counted down from the top.
    void pushMouse(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    SDL_Window* window = nullptr;
};

TEST_F(PlatformInput, MouseIsFlippedToABottomLeftOriginAndRawEventsReachListeners) {
    JoystickWorld w;
    int raw = 0;
    int id = w.input().addRawEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONDOWN) ++raw;
    });
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT);
    pushMouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch's mouse echo
    w.step();
    // Raw listeners get both presses, while the pointer list below holds one: the touch echo is
    // dropped so that a finger doesn't count twice.
    EXPECT_EQ(raw, 2);
    ASSERT_EQ(w.input().pointerEvents().size(), 1u);
    const PointerEvent& p = w.input().pointerEvents()[0];
    EXPECT_EQ(p.type, PointerEvent::Type::Down);
    EXPECT_EQ(p.pointerId, 0);
    // Rows run from 0 to 479, so SDL's y = 20 becomes 479 - 20 = 459.
    EXPECT_EQ(p.position, Vec2(10, 459));
    EXPECT_TRUE(w.joystick->dragActive());

    pushMouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    w.step();
    EXPECT_TRUE(w.input().secondaryButtonDown());
    w.input().removeRawEventListener(id);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    w.step();
    EXPECT_TRUE(w.input().keyPressed(Key::W));
    EXPECT_TRUE(w.input().quitRequested());
    EXPECT_EQ(raw, 3) << "no calls after removal";
}

TEST_F(PlatformInput, LosingFocusReleasesWhatWasHeld) {
    JoystickWorld w;
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&key);
    w.step();
    ASSERT_TRUE(w.joystick->held());
    EXPECT_TRUE(w.input().keyHeld(Key::A));

    // No button-up or key-up is ever pushed, so the focus event alone has to release both. Mouse
    // and key were held together, yet the joystick reports a single move-end.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&focus);
    w.step();
    EXPECT_FALSE(w.input().keyHeld(Key::A));
    EXPECT_FALSE(w.input().pointerHeld(0));
    EXPECT_FALSE(w.joystick->held());
    EXPECT_EQ(w.ends, 1);
}

// A stick pushed through injection (the game's bot) stays pushed in a window: the platform
// reports the real pad only when it moves, and a pad lying still (or none at all) must not
// take the push back every frame.
TEST_F(PlatformInput, AnInjectedStickIsNotTakenBackByAPadThatLiesStill) {
    JoystickWorld w;
    w.input().injectGamepadStick(Vec2(0.6f, 0.8f));
    w.step();
    // Several frames are needed because the push could survive the first one and be overwritten by
    // a later poll of the pad.
    for (int frame = 0; frame < 5; ++frame) {
        w.step();
        ASSERT_EQ(w.input().gamepadLeftStick(), Vec2(0.6f, 0.8f)) << "frame " << frame;
    }
    // An injected value holds until something replaces it, so letting go takes an explicit push to
    // zero.
    w.input().injectGamepadStick(Vec2(0.0f));
    w.step();
    w.step();
    EXPECT_EQ(w.input().gamepadLeftStick(), Vec2(0.0f));
}

} // namespace
} // namespace eng::test
