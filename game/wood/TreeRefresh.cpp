/*
 * Counts down while the linked tree has IsRefresh set, then clears the flag and raises the tree to
 * local zero. The hero inside the trigger keeps refilling the countdown, so the full time runs
 * after he leaves.
 */
#include "game/wood/TreeRefresh.h"

#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace Sylvark {

void TreeRefresh::start() {
    if (TreeObj) tr = TreeObj->getComponent<Tree>();
}

void TreeRefresh::update() {
    Tree* tree = tr.get();
    if (!tree || !tree->IsRefresh) return;
    RefreshTime -= eng::Time::deltaTime();
    if (RefreshTime > 0.0f) return;
    RefreshTime = kRefreshSeconds;
    tree->IsRefresh = false;
    tree->transform().setLocalPosition(eng::Vec3(0.0f));
}

void TreeRefresh::onTriggerStay(eng::Collider& other) {
    // A tree never regrows under the hero's feet.
    if (other.compareTag("Player")) RefreshTime = kRefreshSeconds;
}

} // namespace Sylvark
