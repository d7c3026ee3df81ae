#pragma once
// The hospital sells health: a bought pickup drifts from the building to a point beside it and
// heals the hero by a third of his maximum when he touches it.
#include "game/wood/PanelDoor.h"

#include "engine/core/Handle.h"

namespace eng {
class Transform;
}

namespace Sylvark {

class Hospital : public PanelDoor {
public:
    static eng::Handle<Hospital> _instance;

    eng::Transform* BirthPos = nullptr;   // parts of the building
    eng::Transform* OutendPos = nullptr;

    void awake() override;
    void update() override;
    void LoadHP();

protected:
    eng::GameObject* panel() const override;
};

} // namespace Sylvark
