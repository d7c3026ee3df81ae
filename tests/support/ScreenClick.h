#pragma once
// A player's click on a UI object: a pointer press and release at the centre of its rectangle
// on screen, injected for the next frame's input step. False when it has no rectangle on screen.
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace eng::test {

inline bool injectClick(GameObject& object) {
    ui::UiFrame frame;
    if (!object.activeInHierarchy() || !ui::UiSystem::frameOf(object, frame)) return false;
    const Vec2 at = frame.toScreenPoint((frame.rectMin + frame.rectMax) * 0.5f);
    auto& input = Input::instance();
    input.injectPointer(PointerEvent::Type::Down, 0, at);
    input.injectPointer(PointerEvent::Type::Up, 0, at);
    return true;
}

} // namespace eng::test
