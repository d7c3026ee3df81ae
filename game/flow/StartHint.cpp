/*
 * Checks the joystick every frame and switches off its own object at the first held input.
 */
#include "game/flow/StartHint.h"

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"

namespace Sylvark {

void StartHint::update() {
    if (MoveJoystick && MoveJoystick->isActiveAndEnabled() && MoveJoystick->held()) gameObject().setActive(false);
}

} // namespace Sylvark
