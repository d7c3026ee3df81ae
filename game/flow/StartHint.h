#pragma once
// The start hint ("Drag to walk…"): it stays on screen until the player first moves the hero,
// however long that takes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Joystick;
}

namespace Sylvark {

class StartHint : public eng::Component {
public:
    eng::Handle<eng::Joystick> MoveJoystick;

    void update() override;
};

} // namespace Sylvark
