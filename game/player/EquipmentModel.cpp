/*
 * Moves a forged model through its stages and hands it to the hero. start picks the target point,
 * update drives rise, flight, waiting and attraction, and onTriggerStay sets the flags that switch
 * stage: IsGround ends the flight, IsEquipment ends the attraction. Subclasses supply the slot,
 * angles and effects through the virtual methods. Isinitialization must be set before start runs,
 * since it turns all of this off.
 */
#include "game/player/EquipmentModel.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/Shown.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace Sylvark {

void EquipmentModel::start() {
    Player = scene().findWithTag("Player");
    if (Isinitialization) {
        attachedAtStart();
        return;
    }
    // Without an output point the model's own starting position becomes the target, so it drops
    // back there after rising.
    endPos = transform().position();
    if (OutendPos) endPos = OutendPos->position();
    else reportMissing(outReported_, *this, "EquipmentModel.OutendPos", "the flight to the blacksmith's output point");
    setShown(Effects, true);
    forged();
}

void EquipmentModel::update() {
    if (Isinitialization) return;
    const float dt = eng::Time::deltaTime();
    if (IsEquipment) {
        transform().setLocalEulerAngles(equippedEuler());
    } else {
        transform().setRotation(eng::angleAxis(kSpinDegreesPerFrame, eng::Vec3(0, -1, 0)) * transform().rotation());
    }

    // With the defaults the rise lasts 0.4 s at 2 units per second, about 0.8 units along the
    // model's own up axis.
    TimeUp -= dt;
    const eng::Vec3 pos = transform().position();
    if (IsGround) {
        if (!IsEquipment && Player) {
            const eng::Vec3 hero = Player->transform().position();
            if (eng::distance(hero, pos) < kReach)
                transform().setPosition(pos + (hero - pos) * eng::clamp01(dt * attractRate()));
        }
    } else if (TimeUp > 0.0f) {
        transform().setPosition(pos + transform().up() * (kRiseSpeed * dt));
    } else {
        // Covers a share of the remaining way each frame, 6% at 0.02 s, so it slows near the end;
        // the clamp prevents overshooting on a long frame.
        transform().setPosition(pos + (endPos - pos) * eng::clamp01(dt * kFlyRate));
    }

    // Called on each update with a live hero, before the pick-up too, so an override has to decide
    // itself when to act.
    if (PlayerController* hero = alive(PlayerController::_instance)) afterPickUp(*hero);
}

void EquipmentModel::onTriggerStay(eng::Collider& other) {
    if (Isinitialization || IsEquipment) return;
    if (other.compareTag("Player")) {
        PlayerController* hero = alive(PlayerController::_instance);
        if (!hero) return;
        eng::Transform* s = slot(*hero);
        if (!s) {
            reportMissing(slotReported_, *this, "the hero's hand slot (PlayerController.Arms or Shield)", "the pick-up");
            return;
        }
        // The parent changes without keeping the world pose, and the local values are then reset
        // so the model sits exactly in the slot.
        transform().setParent(s, false);
        transform().setLocalScale(eng::Vec3(1.0f));
        transform().setLocalPosition(eng::Vec3(0.0f));
        transform().setLocalEulerAngles(eng::Vec3(0.0f));
        IsEquipment = true;
        // Also ends a rise or flight still under way; otherwise update would go on pulling the
        // model out of the hand.
        IsGround = true;
        setShown(Effects, false);
        if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(false);
        pickedUp(*hero);
    } else if (other.compareTag("Ground")) {
        IsGround = true;
    }
}

} // namespace Sylvark
