#pragma once
// What the coin and life pickups share: they spin, and once the hero has come within
// `Distance` (or a level has been won) they fly to him for good. Touching him collects them.
// Drops come from the pool and go back to it.
#include "game/core/IControl.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class PropPickup : public eng::Component, public IControl {
public:
    float Distance = 3.0f;
    bool IsMove = false;
    // What the spin turns: the drawn model, so the trigger's own placement (a sphere, which a
    // turn does not change) stays put and a lying pickup costs its collider nothing. Without
    // one the pickup turns itself.
    eng::Handle<eng::GameObject> Model;

    static constexpr float kFollow = 10.0f;       // the follow step's rate
    static constexpr float kSpinPerFrame = 0.5f;  // degrees about the downward axis
    static constexpr float kGoneAfter = 0.5f;     // seconds from the touch to removal

    PropPickup();
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

    void Spawn() override;
    void UnSpwan() override {}

protected:
    // The hero touched the pickup (once per pickup).
    virtual void Collect(eng::GameObject& hero) = 0;

private:
    bool collected_ = false;
};

} // namespace Sylvark
