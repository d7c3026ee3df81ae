#pragma once
// The blacksmith: a paid order sets the smith hammering, and at the strike a new weapon or
// shield model appears at the forge and flies out for the hero to pick up. Orders placed
// faster than the smith strikes wait their turn, so none is lost.
#include "game/wood/PanelDoor.h"

#include "engine/core/Handle.h"

#include <deque>

namespace eng {
class Animator;
class GameObject;
class Transform;
} // namespace eng

namespace Sylvark {

class Blacksmith : public PanelDoor {
public:
    static eng::Handle<Blacksmith> _instance;

    eng::Handle<eng::GameObject> ArmsObj, ShieldObj;
    eng::Transform* BirthPos = nullptr;   // parts of the building
    eng::Transform* OutendPos = nullptr;
    eng::Handle<eng::Animator> animator;  // the smith's
    int AttackId = 0;                     // 1 weapon, 2 shield

    static constexpr float kArmsScale = 3.0f;
    static constexpr float kShieldScale = 2.0f;

    void start() override;
    void update() override;

    // The hammer strike.
    void Strike();
    void LoadArms();
    void LoadShield();
    int pendingOrders() const { return static_cast<int>(orders_.size()) + (hammering_ ? 1 : 0); }

protected:
    eng::GameObject* panel() const override;

private:
    eng::GameObject* forge(const char* folder, int (*getLoop)(), void (*setLoop)(int), eng::Transform* parent,
                           float scale, const char* adLine);
    std::deque<int> orders_;
    bool hammering_ = false;
};

} // namespace Sylvark
