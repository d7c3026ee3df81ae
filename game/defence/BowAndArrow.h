#pragma once
// A homing arrow a scene may carry (nothing fires it): it flies at TowerEnemy, pitched up while
// far, sits on it once there, and goes back to the pool after 5 s or when it touches the hero
// it was aimed at.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class BowAndArrow : public eng::Component {
public:
    static constexpr float kLife = 5.0f;

    float speed = 20.0f;
    float min_distance = 0.01f;
    eng::Handle<eng::GameObject> TowerEnemy;
    bool move_flag = true;

    BowAndArrow();
    void onEnable() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void DeleteSelf();
    // Turns horizontally towards TowerEnemy by a spherical blend of 30 x frame time.
    void faceToObj();

private:
    float startDistance_ = 0.0f;
};

} // namespace Sylvark
