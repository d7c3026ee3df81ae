#pragma once
// The tower college: its panel sells attack and health levels for every watchtower; each
// purchase plays the building's upgrade animation.
#include "game/wood/PanelDoor.h"

#include "engine/core/Handle.h"

namespace eng {
class Animator;
}

namespace Sylvark {

class TowerCollege : public PanelDoor {
public:
    eng::Handle<eng::Animator> animator;

    void update() override;

protected:
    eng::GameObject* panel() const override;
};

} // namespace Sylvark
