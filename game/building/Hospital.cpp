/*
 * Turns a purchase in the hospital panel into a pickup in the world. The panel raises a static
 * flag, and update() here answers it by spawning one pickup and lowering the flag.
 */
#include "game/building/Hospital.h"

#include "game/building/HospitalPanel.h"
#include "game/core/Alive.h"
#include "game/flow/UIManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace Sylvark {

eng::Handle<Hospital> Hospital::_instance;

void Hospital::awake() {
    // The first live hospital keeps the slot; another takes it only when the stored one is gone.
    if (!alive(_instance)) _instance = this;
}

eng::GameObject* Hospital::panel() const {
    UIManger* ui = alive(UIManger::_instance);
    return ui ? ui->HospitalPanel.get() : nullptr;
}

void Hospital::update() {
    if (!HospitalPanel::IsAddHp) return;
    LoadHP();
    HospitalPanel::IsAddHp = false;
}

void Hospital::LoadHP() {
    eng::Prefab prefab = eng::Resources::load("Sylvark/Prop/HospitalHp");
    if (!prefab) return;
    // Without a BirthPos the pickup stays wherever instantiate placed it.
    if (eng::GameObject* g = scene().instantiate(prefab))
        if (BirthPos) g->transform().setPosition(BirthPos->position());
}

} // namespace Sylvark
