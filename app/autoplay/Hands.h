#pragma once
// The bot's hands: a gamepad's left stick and a mouse. Everything reaches the game as input
// events through the engine's input system, exactly as the devices would deliver them, and
// is recorded like them.
#include "engine/core/Math.h"

namespace autoplay {

struct Sight;

class Hands {
public:
    // Pushes the stick so the hero walks towards `goal` on the ground; false when he already
    // stands within `near` of it (the stick is let go then).
    bool walkTo(const Sight& s, eng::Vec3 goal, float near);
    // Walks along a ground direction (x, z); a zero direction lets the stick go.
    void walk(const Sight& s, eng::Vec2 direction);
    void letGo() { stick(eng::Vec2(0.0f)); }
    // A mouse click (press and release) at a screen position.
    void click(eng::Vec2 screen);

private:
    void stick(eng::Vec2 v);
    eng::Vec2 stick_{0.0f};
};

// The stick value (length 1) that moves the hero along the ground direction `d` when the
// stick's right and up move him along `right` and `up`; zero when `d` is.
eng::Vec2 stickFor(eng::Vec2 d, eng::Vec2 right, eng::Vec2 up);

} // namespace autoplay
