/*
 * Two tweens hand over to each other in update to keep the scale swinging between kSmall and
 * kLarge, while a collision with the Player tag asks for a video whose callback swaps this object
 * for TreeAds.
 */
#include "game/wood/TreeSaplingAds.h"

#include "game/services/ads/IronManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace Sylvark {

void TreeSaplingAds::onEnable() {
    // Nothing here clears pulsing_, so enabling again does not start a second tween beside the
    // first.
    if (pulsing_) return;
    pulsing_ = true;
    tween_ = eng::Tween::scale(transform(), kSmall, kPulseSeconds).setLink(gameObject());
}

void TreeSaplingAds::update() {
    // Turns only on reaching an end exactly, so a pulse always runs its full second.
    const float x = transform().localScale().x;
    if (x == kLarge) tween_ = eng::Tween::scale(transform(), kSmall, kPulseSeconds).setLink(gameObject());
    else if (x == kSmall) tween_ = eng::Tween::scale(transform(), kLarge, kPulseSeconds).setLink(gameObject());
}

void TreeSaplingAds::onCollisionEnter(const eng::Collision& c) {
    if (c.gameObject && c.gameObject->compareTag("Player")) OnTreeAds();
}

void TreeSaplingAds::OnTreeAds() {
    eng::Log::info("小树苗");
    IronManager* iron = IronManager::Instance();
    if (!iron) return;
    // The callback runs later, perhaps after this object is gone, so it looks the object up
    // through a handle.
    eng::Handle<TreeSaplingAds> self(this);
    iron->showVideo([self] {
        if (TreeSaplingAds* s = self.get()) s->OnCallTreeAds();
    });
}

void TreeSaplingAds::OnCallTreeAds() {
    if (TreeAds) TreeAds->gameObject().setActive(true);
    gameObject().setActive(false);
}

} // namespace Sylvark
