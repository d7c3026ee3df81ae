#pragma once
// A log that flies to a wall slot and becomes a wall segment there. Its hit points grow with
// the player level; its box collider and its navigation obstacle stay off until it has arrived.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace eng

namespace Sylvark {

class WallTree : public eng::Component {
public:
    eng::Transform* Tager = nullptr;  // the wall slot; a scene anchor
    bool IsArrive = false;
    eng::Handle<eng::ParticleSystem> CompleteEfect;
    float HpNumber = 100.0f;
    float Number = 0.0f;

    static constexpr float kFollowRate = 10.0f;

    void start() override;
    void update() override;
};

} // namespace Sylvark
