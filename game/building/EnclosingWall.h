#pragma once
// A wall slot: the hero walking in drops one log, which flies into place and becomes a wall
// segment with hit points that monsters attack. A destroyed segment frees the slot on the next
// entry, and the entry after that builds again. A level's slots go with its win; the home
// base's slots stay for the next run.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class EnclosingWall : public eng::Component {
public:
    bool IsWall = false;
    eng::Handle<eng::GameObject> Wall;
    bool StaysOnWin = false;  // set by the home base's slots

    void update() override;
    void onDestroy() override;
    void onTriggerEnter(eng::Collider& other) override;
    void Loadtower(int num);
};

} // namespace Sylvark
