#pragma once
// Keyboard and gamepad focus over the front-most open FocusGroup, stepped by the UI system
// after the pointers and before the joystick, and the focus mark drawn over the canvases.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <vector>

namespace eng {
class Input;
class Scene;
class ScreenPainter;
} // namespace eng

namespace eng::ui {

class Button;
class Canvas;
class FocusGroup;
class UiSystem;

class FocusNavigator {
public:
    void step(Scene& scene, UiSystem& ui, Input& input);
    void drawMark(ScreenPainter& painter) const;

    // The group the keys and the pad act on now, and its focused button (null when none).
    FocusGroup* openGroup() const { return group_.get(); }
    Button* focused() const { return focus_.get(); }

    // A light frame with a dark line inside, seen on light and dark buttons alike.
    Color markColor{1.0f, 0.98f, 0.9f, 1.0f};
    Color markLineColor{0.23f, 0.14f, 0.08f, 1.0f};
    float markWidth = 4.0f;    // screen pixels
    float stickThreshold = 0.5f;

private:
    FocusGroup* frontGroup(Scene& scene);
    void collectButtons(FocusGroup& group);
    Button* defaultButton() const;
    Button* neighbour(Button* from, Vec2 direction) const;
    void setFocus(Button* b);

    Handle<FocusGroup> group_;
    Handle<Button> focus_;
    struct Item {
        Button* button;
        Vec2 centre;  // screen pixels
        Vec2 min, max;
        int order;    // in the tree
    };
    std::vector<Item> items_;
    std::vector<Canvas*> canvases_;  // scratch of frontGroup
    Vec2 lastStickDir_{0.0f};
};

} // namespace eng::ui
