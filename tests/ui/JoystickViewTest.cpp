/*
 * Drives a joystick with injected pointer events and checks, in screen pixels, the rectangles its
 * view draws. One drag is followed from press to release, and then a second press lands where the
 * base had been. Each batch of events is followed by a world step before anything is checked. The
 * joystick sits under a canvas, because the positions come from the frames the UI system computes.
 */
#include "engine/ui/JoystickView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "tests/input/InputFixture.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

using PT = PointerEvent::Type;

// The centre is taken in the frame's own units and then mapped to the screen, so it can be
// compared directly with pointer positions.
Vec2 screenCentreOf(GameObject& g) {
    ui::UiFrame f;
    EXPECT_TRUE(ui::UiSystem::frameOf(g, f));
    return f.toScreenPoint((f.rectMin + f.rectMax) * 0.5f);
}

Vec2 screenSizeOf(GameObject& g) {
    ui::UiFrame f;
    EXPECT_TRUE(ui::UiSystem::frameOf(g, f));
    return f.toScreenPoint(f.rectMax) - f.toScreenPoint(f.rectMin);
}

TEST(JoystickView, DrawsBaseAndKnobWhereTheDragStarted) {
    JoystickWorld w;
    ui::UiSystem::ensure(w.world.scene());
    GameObject* canvas = w.world.create("Canvas");
    canvas->addComponent<ui::Canvas>();
    w.world.scene().destroy(w.joystick->gameObject().getComponent<Joystick>());  // rebuild it under the canvas
    w.world.step();
    GameObject* stick = w.world.create(Joystick::kObjectName, &canvas->transform());
    Joystick* j = stick->addComponent<Joystick>();
    auto* view = stick->addComponent<JoystickView>();
    w.world.step();
    ASSERT_TRUE(view->base());
    EXPECT_FALSE(view->base()->activeInHierarchy()) << "hidden until dragged";

    const float r = j->radiusPixels();
    w.input().injectPointer(PT::Down, 1, Vec2(300, 200));
    // The move goes two radii out to force clamping: from a start at 300, the knob's centre must
    // end at 300 + r, not at 300 + 2r.
    w.input().injectPointer(PT::Move, 1, Vec2(300 + 2 * r, 200));
    w.world.step();
    ASSERT_TRUE(view->base()->activeInHierarchy());
    EXPECT_NEAR(screenCentreOf(*view->base()).x, 300.0f, 0.01f);
    EXPECT_NEAR(screenCentreOf(*view->base()).y, 200.0f, 0.01f);
    EXPECT_NEAR(screenSizeOf(*view->base()).x, 2 * r, 0.01f);
    EXPECT_NEAR(screenCentreOf(*view->knob()).x, 300.0f + r, 0.01f) << "the knob stops on the rim";
    EXPECT_NEAR(screenCentreOf(*view->knob()).y, 200.0f, 0.01f);

    w.input().injectPointer(PT::Up, 1, Vec2(300 + 2 * r, 200));
    w.world.step();
    EXPECT_FALSE(view->base()->activeInHierarchy());

    // The drawn parts never take a press: a new drag starts where the base was.
    w.input().injectPointer(PT::Down, 1, Vec2(300, 200));
    w.world.step();
    EXPECT_TRUE(j->dragActive());
    EXPECT_FALSE(w.input().pointerEvents()[0].consumedByUi);
}

} // namespace
} // namespace eng::test
