/*
 * Runs the tree's cycle by its height: once felled it is sunk and RefreshTreeTime counts down,
 * then it hides and shows the sapling. When active again it descends to local height 0.
 */
#include "game/wood/TreeAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Sylvark {

void TreeAds::update() {
    const float dt = eng::Time::deltaTime();
    if (!IsRefreshTree && transform().position().y <= kFelledHeight) {
        IsRefreshTree = true;
        transform().setLocalPosition(eng::Vec3(0.0f, -5.0f, 0.0f));
    }
    if (IsRefreshTree) {
        RefreshTreeTime -= dt;
        if (RefreshTreeTime <= 0.0f) {
            IsRefreshTree = false;
            RefreshTreeTime = kRefreshSeconds;
            // Placed high before hiding, so the next showing starts with the drop: 10.5 at 14 per
            // second takes 0.75 s.
            transform().setLocalPosition(eng::Vec3(0.0f, kReturnHeight, 0.0f));
            gameObject().setActive(false);
            if (TreeSaplingAdsObj) TreeSaplingAdsObj->gameObject().setActive(true);
        }
        return;
    }
    eng::Vec3 local = transform().localPosition();
    if (local.y > 0.0f) {
        local.y = std::max(0.0f, local.y - kDropSpeed * dt);
        transform().setLocalPosition(local);
    }
}

} // namespace Sylvark
