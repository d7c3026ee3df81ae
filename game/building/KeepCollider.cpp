/*
 * Opens the keep panel when a collider tagged Player enters the zone and closes it when one
 * leaves. Both trigger callbacks go through show(), so panel and camera flag change together.
 */
#include "game/building/KeepCollider.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace Sylvark {

void KeepCollider::show(bool shown) {
    UIManger* ui = alive(UIManger::_instance);
    if (eng::GameObject* panel = ui ? ui->KeepPanel.get() : nullptr) {
        panel->setActive(shown);
    } else {
        reportMissing(warned_, *this, "UIManger.KeepPanel", "opening the keep panel");
    }
    // Set outside the branch above, so the camera flag still follows the zone when the panel is
    // missing.
    if (GameManger* gm = alive(GameManger::_instance)) gm->IsCameraShare = shown;
}

void KeepCollider::onTriggerEnter(eng::Collider& other) {
    if (other.compareTag("Player")) show(true);
}

void KeepCollider::onTriggerExit(eng::Collider& other) {
    if (other.compareTag("Player")) show(false);
}

} // namespace Sylvark
