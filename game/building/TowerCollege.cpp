/*
 * Turns a purchase flagged by the panel into the animator's UpLeve bool: each update copies the
 * flag, then clears it, so one purchase is passed on as true once.
 */
#include "game/building/TowerCollege.h"

#include "game/building/TowerCollegePanel.h"
#include "game/core/Alive.h"
#include "game/flow/UIManger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Sylvark {

eng::GameObject* TowerCollege::panel() const {
    UIManger* ui = alive(UIManger::_instance);
    return ui ? ui->TowerCollegePanel.get() : nullptr;
}

void TowerCollege::update() {
    const bool up = TowerCollegePanel::IsUpTowerCollege;
    TowerCollegePanel::IsUpTowerCollege = false;
    if (eng::Animator* a = animator.get()) a->setBool("UpLeve", up);
}

} // namespace Sylvark
