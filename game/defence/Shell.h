#pragma once
// A straight homing shell a scene may carry (no tower fires it): it flies at the spot its
// target stood on when it was enabled and goes back to the pool soon after touching the ground.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class Shell : public eng::Component {
public:
    static constexpr float kGroundDelay = 0.2f;

    float speed = 8.0f;
    float min_distance = 0.01f;
    eng::Handle<eng::GameObject> target;
    eng::Handle<eng::GameObject> targetObj;  // the firing tower
    eng::Handle<eng::GameObject> ShellAttack;
    bool move_flag = true;
    eng::Vec3 targetPos{0.0f};

    Shell();
    void onEnable() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void DeleteSelf();
};

} // namespace Sylvark
