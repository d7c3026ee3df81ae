/*
 * Hurts each object with a matching tag and a Health once per blast, by a share of its maximum hit
 * points that shrinks with distance. caught_ remembers the victims until the trigger volume is
 * switched off.
 */
#include "game/monsters/Blast.h"

#include "game/player/Health.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Sylvark {

// Upper bounds are inclusive: at distance 1.7 a victim with 200 maximum hit points loses 140, and
// just beyond it 120.
float Blast::Share(float distance) {
    if (distance <= 1.0f) return 0.8f;
    if (distance <= 1.7f) return 0.7f;
    if (distance <= 2.1f) return 0.6f;
    return 0.5f;
}

void Blast::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("wallOne") && !other.compareTag("ArrowTower") && !other.compareTag("Player") &&
        !other.compareTag("Enemy"))
        return;
    eng::GameObject& victim = other.gameObject();
    Health* hp = victim.getComponent<Health>();
    if (!hp) return;
    // An object with several colliders touches the volume several times; it is caught once.
    const bool seen = std::any_of(caught_.begin(), caught_.end(), [&](const auto& h) { return h.get() == &victim; });
    if (seen) return;
    caught_.push_back(&victim);
    const eng::Vec3 centre = BlastObj ? BlastObj->transform().position() : transform().position();
    HurtNum = hp->MaxHp * Share(eng::distance(victim.transform().position(), centre));
    hp->RefreshHp(HurtNum, 0);
}

void Blast::fixedUpdate() {
    if (caught_.empty()) return;
    auto* volume = gameObject().getComponent<eng::Collider>();
    // Forgetting the victims once the volume is off lets the next blast hurt them again.
    if (!volume || !volume->enabled()) caught_.clear();
}

} // namespace Sylvark
