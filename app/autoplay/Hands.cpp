#include "app/autoplay/Hands.h"

#include "app/autoplay/Sight.h"

#include "engine/input/Input.h"

#include <cmath>

namespace autoplay {

eng::Vec2 stickFor(eng::Vec2 d, eng::Vec2 right, eng::Vec2 up) {
    if (glm::length(d) < 1e-6f) return eng::Vec2(0.0f);
    // Solve a * right + b * up = d; the game normalises the direction, so only the ratio matters.
    const float det = right.x * up.y - right.y * up.x;
    eng::Vec2 v = std::fabs(det) < 1e-6f ? d : eng::Vec2((d.x * up.y - d.y * up.x) / det, (right.x * d.y - right.y * d.x) / det);
    const float len = glm::length(v);
    return len < 1e-6f ? eng::Vec2(0.0f) : v / len;
}

void Hands::stick(eng::Vec2 v) {
    // A pad reports only changes; so do we, which keeps recordings small. The window lets go
    // of the stick when it loses the focus: then the thumb pushes again.
    const eng::Vec2 held = eng::Input::instance().gamepadLeftStick();
    if (glm::length(v - stick_) < 1e-3f && glm::length(v - held) < 1e-3f) return;
    stick_ = v;
    eng::Input::instance().injectGamepadStick(v);
}

void Hands::walk(const Sight& s, eng::Vec2 d) { stick(stickFor(d, s.stickRight, s.stickUp)); }

bool Hands::walkTo(const Sight& s, eng::Vec3 goal, float near) {
    eng::Vec2 d(goal.x - s.hero.x, goal.z - s.hero.z);
    if (glm::length(d) <= near) {
        letGo();
        return false;
    }
    walk(s, d);
    return true;
}

void Hands::click(eng::Vec2 at) {
    auto& input = eng::Input::instance();
    input.injectPointer(eng::PointerEvent::Type::Down, 0, at);
    input.injectPointer(eng::PointerEvent::Type::Up, 0, at);
}

} // namespace autoplay
