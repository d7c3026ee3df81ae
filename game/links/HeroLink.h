#pragma once
// The hero as the game manager and the level flow see him: his start places and the back
// display of the logs he carries. `PlayerController` is the implementation; flow code reaches
// him through this, so the flow folder never includes the player folder.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class GameObject;
}

namespace Sylvark {

class HeroLink : public eng::Component {
public:
    // The hero now in the scene: the same object as `PlayerController::_instance`.
    static eng::Handle<HeroLink> current;

    // Log models on the back in stacking order (first = bottom); 18 make a full stack.
    std::vector<eng::Handle<eng::GameObject>> BackTree;

    // 1 into a level, 2 the first-launch spot at home, 3 home.
    virtual void StartLocation(int type) = 0;
    // Shows as many back logs as the saved log count.
    virtual void BackTreeData() = 0;
};

} // namespace Sylvark
