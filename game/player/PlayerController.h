#pragma once
// The hero: start places and the stack of logs shown on his back.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {
class GameObject;
}

namespace Sylvark {

class PlayerController : public eng::Component {
public:
    // The hero now in the scene; a second hero removes itself on wake-up.
    static eng::Handle<PlayerController> _instance;

    // Log models on the back in stacking order (first = bottom); 18 make a full stack.
    std::vector<eng::Handle<eng::GameObject>> BackTree;
    // The last start location used.
    eng::Vec3 UpdataPos{0.0f};

    void awake() override;

    // 1 into a level, 2 the first-launch spot at home, 3 home (the early spot until the base
    // is past stage 5); any other value keeps the last location. Faces the hero to 180°.
    void StartLocation(int type);
    // Shows as many back logs as the saved log count (all from 18 up); never hides.
    void BackTreeData();
    // Hides the back logs above the saved log count.
    void UpBackTree();
    void OnBackTree();
};

} // namespace Sylvark
