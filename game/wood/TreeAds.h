#pragma once
// The tree a rewarded video grows (its trunk's collider is tagged "TreeAds"). Chopped into the
// ground it waits 10 s, then goes back to being the sapling; shown again, it drops from high
// above to the ground.
#include "engine/core/Component.h"

namespace eng {
class Transform;
}

namespace Sylvark {

class TreeAds : public eng::Component {
public:
    bool IsRefreshTree = false;
    float RefreshTreeTime = 10.0f;
    eng::Transform* TreeSaplingAdsObj = nullptr;  // the sapling; a part of the same group

    static constexpr float kRefreshSeconds = 10.0f;
    static constexpr float kFelledHeight = -3.0f;
    static constexpr float kReturnHeight = 10.5f;
    static constexpr float kDropSpeed = 14.0f;

    void update() override;
};

} // namespace Sylvark
