#pragma once
// The archer tower's homing arrow, taken from the pool under "Arrpw": it turns towards its
// monster every frame and flies at `speed`; once there it rides along with it. It hurts the
// first monster it touches and goes back to the pool on a hit or as soon as its target or the
// thing it touched is gone. It has no time limit.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class ArcherArrow : public eng::Component {
public:
    static constexpr const char* kPoolKey = "Arrpw";

    int type = 0;
    float AttackNum = 0.0f;
    float speed = 20.0f;
    float min_distance = 0.01f;
    eng::Handle<eng::GameObject> target;
    eng::Handle<eng::GameObject> targetObj;  // the tower that fired
    bool move_flag = true;
    eng::Transform* m_trans = nullptr;

    void onEnable() override;
    void update() override;
    void onTriggerStay(eng::Collider& other) override;
    // Back to the pool, at the firing tower's launch point when that tower still stands.
    void DeleteSelf();

private:
    // What the arrow does to a monster it touches.
    void Hit(eng::GameObject& monster);
};

} // namespace Sylvark
