#pragma once
// What weapon and shield models share: a forged model rises out of the blacksmith, flies to
// its output point, waits on the ground until the hero comes within reach, is drawn to him
// and picked up by touch. A model the hero's start attached (Isinitialization) skips all that.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class BoxCollider;
class GameObject;
class Collider;
class Transform;
} // namespace eng

namespace Sylvark {

class PlayerController;

class EquipmentModel : public eng::Component {
public:
    bool Isinitialization = false;
    float TimeUp = 0.4f;
    bool IsGround = false;
    eng::Vec3 endPos{0.0f};
    // The blacksmith's output point a forged model flies to; set by the blacksmith that forges it.
    eng::Transform* OutendPos = nullptr;
    bool IsEquipment = false;
    eng::Handle<eng::GameObject> Player;
    eng::Handle<eng::GameObject> Effects;

    static constexpr float kRiseSpeed = 2.0f;
    static constexpr float kFlyRate = 3.0f;
    static constexpr float kReach = 2.0f;
    static constexpr float kSpinDegreesPerFrame = 0.5f;

    void start() override;
    void update() override;
    void onTriggerStay(eng::Collider& other) override;

protected:
    virtual void forged() = 0;             // a new model from the blacksmith
    virtual void attachedAtStart() = 0;    // the saved model put on the hero at start
    virtual void pickedUp(PlayerController& hero) = 0;
    virtual void afterPickUp(PlayerController& hero) = 0;  // the frame after the pick-up
    virtual eng::Transform* slot(PlayerController& hero) const = 0;
    virtual eng::Vec3 equippedEuler() const = 0;
    virtual float attractRate() const = 0;

private:
    bool outReported_ = false;
    bool slotReported_ = false;
};

} // namespace Sylvark
