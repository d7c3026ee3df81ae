/*
 * Takes one log through its stages in fixedUpdate: it rises for TimeUp, glides into its slot over
 * TimeMove and rests until IsCollision sends it after the target. IsStop ends the rise and glide,
 * so flight needs both flags set. Touching a collider tagged Player destroys the log at any stage.
 */
#include "game/wood/LoggingFieldTree.h"

#include "game/core/Alive.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace Sylvark {

void LoggingFieldTree::findHero() {
    Player = scene().findWithTag("Player");
    // Stays empty while there is no hero or head, so fixedUpdate searches again on its next step.
    target.reset();
    if (PlayerController* h = alive(PlayerController::_instance); h && h->head) target = &h->head->gameObject();
}

void LoggingFieldTree::fixedUpdate() {
    if (!target) findHero();
    const float dt = eng::Time::deltaTime();
    if (!IsStop) {
        if (IsCollision) {
            // Called away before it settled: it flies as it is.
            IsStop = true;
            // A glide left running would go on writing the local position and pull the log back
            // from its flight.
            stopAllCoroutines();
            return;
        }
        eng::GameObject* slot = LoggingTreeIndex >= 0 && LoggingTreeIndex < static_cast<int>(LoggingTreeObj.size())
                                    ? LoggingTreeObj[LoggingTreeIndex].get()
                                    : nullptr;
        if (slot && transform().parent() != &slot->transform()) transform().setParent(&slot->transform(), true);
        TimeUp -= dt;
        if (TimeUp > 0.0f) {
            transform().setPosition(transform().position() + transform().up() * (kRiseSpeed * dt));
            return;
        }
        // One glide is enough; without the flag every step would start another.
        if (!settling_) {
            settling_ = true;
            startCoroutine(settle(transform().localPosition(), eng::Vec3(0.0f), TimeMove));
        }
        eng::Vec3 p = transform().localPosition();
        // Below a height of 0.01 the log snaps to exactly zero, which lets the exact comparison
        // below end the glide.
        if (p.y < 0.01f) transform().setLocalPosition(p = eng::Vec3(0.0f));
        if (p == eng::Vec3(0.0f)) {
            stopAllCoroutines();
            IsStop = true;
        }
        return;
    }
    if (!IsCollision) return;
    if (!target) return;
    const eng::Vec3 pos = transform().position();
    // A step of 0.02 s covers 0.2 of the remaining distance; the clamp stops a long step from
    // overshooting.
    transform().setPosition(pos + (target->transform().position() - pos) * eng::clamp01(dt * kFlyRate));
}

eng::Routine LoggingFieldTree::settle(eng::Vec3 from, eng::Vec3 to, float seconds) {
    float elapsed = 0.0f;
    while (elapsed <= seconds) {
        elapsed += eng::Time::deltaTime();
        // Zero seconds gives a share of 1 instead of a division by zero. The last pass has elapsed
        // beyond seconds, so the clamp lands it exactly on the end point.
        transform().setLocalPosition(eng::lerp(from, to, eng::clamp01(seconds > 0.0f ? elapsed / seconds : 1.0f)));
        co_await eng::nextFrame();
    }
}

void LoggingFieldTree::onTriggerStay(eng::Collider& other) {
    if (other.compareTag("Player")) scene().destroy(&gameObject());
}

} // namespace Sylvark
