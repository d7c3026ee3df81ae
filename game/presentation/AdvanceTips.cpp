/*
 * Offers the wave skip while the hero stands in the trigger, and hides the panel when he leaves.
 * The offer needs IsLoadEnemy to be false and the flag of the current wave, 1 or 2, to be unset.
 */
#include "game/presentation/AdvanceTips.h"

#include "game/core/Alive.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/UIManger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Sylvark {

eng::Handle<AdvanceTips> AdvanceTips::_instance;

namespace {

void showPanel(bool shown) {
    if (UIManger* ui = alive(UIManger::_instance); ui && ui->AdvanceTipsPanel) ui->AdvanceTipsPanel->setActive(shown);
}

} // namespace

void AdvanceTips::awake() {
    if (!alive(_instance)) _instance = this;
}

void AdvanceTips::onDestroy() {
    // Only the registered trigger clears the handle, so destroying a duplicate leaves it intact.
    if (_instance.get() == this) _instance.reset();
}

void AdvanceTips::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("Player")) return;
    const int wave = LoadEnemyManager::WaveNumber;
    if (LoadEnemyManager::IsLoadEnemy) return;
    // Each flag blocks its own wave only: in wave 2 a set IsAdvance_1 does not matter.
    if ((wave == 1 && !IsAdvance_1) || (wave == 2 && !IsAdvance_2)) showPanel(true);
}

void AdvanceTips::onTriggerExit(eng::Collider& other) {
    if (other.compareTag("Player")) showPanel(false);
}

} // namespace Sylvark
