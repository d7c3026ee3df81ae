#pragma once
// The hit volume of the hero's weapon (a trigger box, enabled during swings and the skill).
// A monster it starts to touch takes the weapon's damage with a knock-back; a tree is chopped.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

namespace eng {
class Collider;
class GameObject;
} // namespace eng

namespace Sylvark {

class WeaponDamage : public eng::Component {
public:
    float AttackNum = 10.0f;
    eng::Handle<eng::GameObject> SkillEffect;
    eng::Handle<eng::GameObject> AttackEffect;
    // The pickup resource the last chop loaded (reused by trees of other kinds).
    eng::Prefab treeobj;

    static constexpr float kPickupHeight = -1.85f;  // local height under the pickups' parent
    static constexpr float kAdsTreeSink = 0.8f;

    void onTriggerEnter(eng::Collider& other) override;

    // One chop of the tree behind `collider` (tag "Tree" or "TreeAds").
    void Chop(eng::Collider& collider);

private:
    void hitEnemy(eng::Collider& other);
    bool throwPickup(eng::Transform& treeObject);
    bool effectReported_ = false;
};

} // namespace Sylvark
