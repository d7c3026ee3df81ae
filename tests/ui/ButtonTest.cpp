/*
 * Checks who gets a pointer press: the button under it, or the joystick when the press lands on
 * empty screen. Injected events take effect at the next scene step, so a test injects, steps, and
 * then reads the button's state, the joystick and a click count raised by a listener. Positions
 * are screen pixels with y upwards, and the button covers x 840 to 1040 and y 120 to 200.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace eng::ui {
namespace {

using T = PointerEvent::Type;

// The whole input step as the game runs it: platform/injected events, the UI, the joystick.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size fixes the pixel positions used in the tests: the canvas origin is the
        // screen centre, (640, 360), and the button's local offset of (300, -200) is added to it.
        Input::instance().apply(InputEvent::screenEvent(1280, 720));
        InputSystem::ensure(scene);
        UiSystem::ensure(scene);
        joystick = scene.createObject(Joystick::kObjectName)->addComponent<Joystick>();
        canvas = scene.createObject("Canvas")->addComponent<Canvas>();
        GameObject* b = scene.createObject("UpBut", &canvas->transform());
        b->addComponent<RectTransform>(Vec2(200, 80));
        b->transform().setLocalPosition({300, -200, 0});  // centre at screen (940, 160)
        image = b->addComponent<Image>();
        button = b->addComponent<Button>();
        button->onClick.addListener([this] { ++clicks; });
        GameObject* label = scene.createObject("Text", &b->transform());
        label->addComponent<RectTransform>(Vec2(120, 30));
        label->addComponent<Text>("Upgrade");
        // One frame runs before a test injects its first event.
        scene.step(0.016f);
    }
    void pointer(T type, Vec2 at, int id = 1) { Input::instance().injectPointer(type, id, at); }
    void frame() { scene.step(0.016f); }
    // Press and release fall in separate frames, so a tap takes two scene steps.
    void tap(Vec2 at, int id = 1) {
        pointer(T::Down, at, id);
        frame();
        pointer(T::Up, at, id);
        frame();
    }

    Scene scene;
    Joystick* joystick = nullptr;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapOnTheButtonClicksOnceAndNeverDrivesTheJoystick) {
    pointer(T::Down, {940, 160});
    frame();
    // The events of the last step can still be read after it; index 0 is the press, the one event
    // injected for that frame.
    EXPECT_TRUE(Input::instance().pointerEvents().at(0).consumedByUi);
    EXPECT_FALSE(joystick->dragActive());
    EXPECT_EQ(button->state(), Button::State::Pressed);
    EXPECT_EQ(clicks, 0);  // the click comes with the release
    // The move of (20, 10) stays inside the button, so the release still counts as a click.
    pointer(T::Move, {960, 170});
    frame();
    EXPECT_FALSE(joystick->dragActive());
    pointer(T::Up, {960, 170});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(button->state(), Button::State::Normal);
    // The label on the button passes the press to it.
    tap({940 + 30, 160});
    EXPECT_EQ(clicks, 2);
}

// The press decides who owns the pointer: it began on empty screen, so the joystick keeps it even
// when it is released over the button.
TEST_F(ButtonTest, DragOutsideTheUiSteersTheJoystickAndClicksNothing) {
    pointer(T::Down, {300, 300});
    frame();
    EXPECT_FALSE(Input::instance().pointerEvents().at(0).consumedByUi);
    EXPECT_TRUE(joystick->dragActive());
    // Sliding over the button while steering does not click it.
    pointer(T::Move, {940, 160});
    pointer(T::Up, {940, 160});
    frame();
    EXPECT_EQ(clicks, 0);
}

// A disabled button still takes the press, otherwise a tap on it would start steering the hero's
// joystick underneath.
TEST_F(ButtonTest, NotInteractableTakesThePointerButDoesNotClick) {
    button->interactable = false;
    EXPECT_EQ(button->state(), Button::State::Disabled);
    tap({940, 160});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(joystick->dragActive());
    EXPECT_FALSE(button->click());
    button->interactable = true;
    EXPECT_TRUE(button->click());
    // The count is 1, not 2, so the refused click() above ran no listener.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleaseAwayOrOnAHiddenButtonDoesNotClick) {
    struct Case {
        const char* name;
        Vec2 down, up;
        bool hideBetween;
        int expect;
    };
    // The last row releases at (1030, 190), 90 right of and 30 above the centre, which is still
    // inside the half size of 100 by 40.
    const Case cases[] = {
        {"pressed then released elsewhere", {940, 160}, {100, 100}, false, 0},
        {"pressed elsewhere then released on it", {100, 100}, {940, 160}, false, 0},
        {"hidden while pressed", {940, 160}, {940, 160}, true, 0},
        {"pressed and released on it", {940, 160}, {1030, 190}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        pointer(T::Down, c.down);
        frame();
        // Hiding falls between the two frames, so the release arrives where the button was pressed
        // but no longer shows.
        if (c.hideBetween) button->gameObject().setActive(false);
        pointer(T::Up, c.up);
        frame();
        button->gameObject().setActive(true);
        EXPECT_EQ(clicks, c.expect);
        EXPECT_FALSE(joystick->held());
        // One more frame runs with the button shown again and no new event before the next row
        // starts.
        frame();
    }
}

// Pointer 1 holds the button while pointer 2 steers. Lifting pointer 2 must not finish the press
// of pointer 1, so the count stays 0 until pointer 1 lifts.
TEST_F(ButtonTest, TwoTouchesAreFollowedSeparately) {
    pointer(T::Down, {940, 160}, 1);
    pointer(T::Down, {200, 200}, 2);
    frame();
    EXPECT_TRUE(joystick->dragActive());
    EXPECT_EQ(joystick->dragPointer(), 2);
    pointer(T::Up, {200, 200}, 2);  // the steering finger lifts first
    frame();
    EXPECT_EQ(clicks, 0);
    pointer(T::Up, {940, 160}, 1);
    frame();
    EXPECT_EQ(clicks, 1);
}

// The last argument of injectPointer is the mouse button, 0 for left and 1 for right; both share
// pointer id 0.
TEST_F(ButtonTest, SecondaryMouseButtonIsTakenButDoesNotClick) {
    Input::instance().injectPointer(T::Down, 0, {940, 160}, 1);
    frame();
    EXPECT_TRUE(Input::instance().pointerEvents().at(0).consumedByUi);
    Input::instance().injectPointer(T::Up, 0, {940, 160}, 1);
    frame();
    EXPECT_EQ(clicks, 0);
    // Left press, right press and release, left release: one click.
    Input::instance().injectPointer(T::Down, 0, {940, 160}, 0);
    Input::instance().injectPointer(T::Down, 0, {940, 160}, 1);
    Input::instance().injectPointer(T::Up, 0, {940, 160}, 1);
    frame();
    // The right release has the same pointer id as the held left press, but must not complete it.
    EXPECT_EQ(clicks, 0);
    Input::instance().injectPointer(T::Up, 0, {940, 160}, 0);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HoverAndPressChangeTheLook) {
    pointer(T::Move, {940, 160}, 0);  // the mouse
    frame();
    EXPECT_EQ(button->state(), Button::State::Highlighted);
    Input::instance().injectPointer(T::Down, 0, {940, 160});
    frame();
    EXPECT_EQ(button->state(), Button::State::Pressed);
    EXPECT_EQ(button->currentTint(), button->colors.pressed);
    // refreshLook brings the image's draw colour up to date with the state before it is compared;
    // the tint multiplies the image's own colour.
    button->refreshLook();
    EXPECT_EQ(image->drawColor(), image->color * button->colors.pressed);
    Input::instance().injectPointer(T::Move, 0, {100, 100});
    frame();
    EXPECT_EQ(button->state(), Button::State::Normal);  // pressed, but the pointer left it
    Input::instance().injectPointer(T::Up, 0, {100, 100});
    frame();
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    button->refreshLook();
    EXPECT_EQ(image->drawColor().w, image->color.w * button->colors.disabled.w);
}

TEST_F(ButtonTest, HandlersMayRemoveThemselvesAndAddOthers) {
    ClickEvent& e = button->onClick;
    int later = 0;
    int id = 0;
    // The listener captures id by reference because its value is known only after addListener
    // returns; by the time of a click it is set.
    id = e.addListener([&] {
        e.removeListener(id);
        e.addListener([&] { ++later; });
    });
    button->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 0);  // added during the click: runs from the next one
    button->click();
    EXPECT_EQ(later, 1);
    // This removes the counting listener from SetUp too, so the third click leaves clicks at 2.
    e.removeAllListeners();
    button->click();
    EXPECT_EQ(clicks, 2);
}

} // namespace
} // namespace eng::ui
