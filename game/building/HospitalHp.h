#pragma once
// The hospital's health pickup: it spins slowly while easing to the point beside the hospital,
// and heals the hero by a third of his maximum, never above it, when he walks into it.
#include "engine/core/Component.h"

namespace Sylvark {

class Health;

class HospitalHp : public eng::Component {
public:
    static constexpr float kDriftRate = 3.0f;
    static constexpr float kSpinDegreesPerFrame = 0.5f;
    static constexpr float kLingerSeconds = 0.5f;

    static void Heal(Health& hp);

    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
};

} // namespace Sylvark
