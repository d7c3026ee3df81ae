#pragma once
// Draws the joystick as a base ring and a knob where the drag started, on the canvas the
// joystick object sits under. Shown only while a pointer steers it; neither part takes
// pointers, so a press where the base was drawn starts a new drag.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace eng::ui {
class Image;
}

namespace eng {

class Joystick;

class JoystickView : public Component {
public:
    Color baseColor{1.0f, 1.0f, 1.0f, 0.45f};
    Color knobColor{1.0f, 1.0f, 1.0f, 0.8f};
    float knobShare = 0.45f;  // knob diameter as a share of the base's

    void awake() override;
    void lateUpdate() override;

    GameObject* base() const { return base_.get(); }
    GameObject* knob() const { return knob_.get(); }

private:
    Handle<GameObject> base_, knob_;
    Handle<Component> joystick_;
};

} // namespace eng
