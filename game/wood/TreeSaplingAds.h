#pragma once
// The pulsing sapling near the base: touching it offers a rewarded video, and the reward turns
// it into a full-grown tree to chop.
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"

namespace eng {
class Transform;
}

namespace Sylvark {

class TreeSaplingAds : public eng::Component {
public:
    eng::Transform* TreeAds = nullptr;  // the advertised tree; a part of the same group

    static constexpr float kSmall = 0.9f;
    static constexpr float kLarge = 1.3f;
    static constexpr float kPulseSeconds = 1.0f;

    void onEnable() override;
    void update() override;
    void onCollisionEnter(const eng::Collision& c) override;

    void OnTreeAds();
    void OnCallTreeAds();

private:
    bool pulsing_ = false;
    eng::TweenHandle tween_;
};

} // namespace Sylvark
