/*
 * Turns paid orders into models, one per hammer strike. Each update moves the panel's purchase
 * counts into a queue and, when the smith is idle, starts the front order and its animation.
 * Strike then forges that piece through LoadArms or LoadShield and frees the smith for the next
 * update.
 */
#include "game/building/Blacksmith.h"

#include "game/building/BlacksmithPanel.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/flow/UIManger.h"
#include "game/player/EquipmentModel.h"
#include "game/services/ads/IronManager.h"
#include "game/core/Alive.h"
#include "game/flow/GameManger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

#include <string>

namespace Sylvark {

eng::Handle<Blacksmith> Blacksmith::_instance;

void Blacksmith::start() {
    if (!alive(_instance)) _instance = this;
}

eng::GameObject* Blacksmith::panel() const {
    UIManger* ui = alive(UIManger::_instance);
    return ui ? ui->BlacksmithPanelTips.get() : nullptr;
}

void Blacksmith::update() {
    BlacksmithPanel* p = alive(BlacksmithPanel::_instance);
    if (!p) return;
    // The count is drained to zero, so no purchase is queued twice. Weapons go in before shields:
    // two weapons and one shield found in the same update queue as 1, 1, 2.
    if (p->IsArmsUp) {
        p->IsArmsUp = false;
        for (; p->ArmsOrders > 0; --p->ArmsOrders) orders_.push_back(1);
    }
    if (p->IsShieldUp) {
        p->IsShieldUp = false;
        for (; p->ShieldOrders > 0; --p->ShieldOrders) orders_.push_back(2);
    }
    if (!hammering_ && !orders_.empty()) {
        AttackId = orders_.front();
        orders_.pop_front();
        hammering_ = true;
        if (eng::Animator* a = animator.get()) a->setBool("Attack", true);
    }
}

void Blacksmith::Strike() {
    if (!hammering_) return;  // a swing without an order forges nothing
    // Cleared before forging, so a second Strike in the same swing finds no order and makes
    // nothing.
    hammering_ = false;
    if (AttackId == 1) LoadArms();
    else if (AttackId == 2) LoadShield();
    if (eng::Animator* a = animator.get()) a->setBool("Attack", false);
}

eng::GameObject* Blacksmith::forge(const char* folder, int (*getLoop)(), void (*setLoop)(int), eng::Transform* parent,
                                   float scale, const char* adLine) {
    // Done before the prefab loads: if loading fails, the old model is gone all the same.
    if (parent && parent->childCount() > 0) scene().destroy(&parent->child(0)->gameObject());
    int loop = getLoop();
    // The saved number is that of the last model made, 1 to 5: a saved 4 loads model 5, and a
    // saved 5 wraps to 0, then saves and loads 1.
    if (loop >= 5) loop = 0;
    setLoop(loop + 1);
    eng::Prefab prefab = eng::Resources::load(std::string(folder) + std::to_string(loop + 1));
    eng::GameObject* model = prefab ? scene().instantiate(prefab) : nullptr;
    if (model) {
        if (BirthPos) model->transform().setPosition(BirthPos->position());
        // Scale and angles are set before setParent; set afterwards, they would be relative to the
        // parent.
        model->transform().setLocalScale(eng::Vec3(scale));
        model->transform().setLocalEulerAngles(eng::Vec3(-10.0f, 0.0f, 10.0f));
        if (parent) model->transform().setParent(parent, true);
        if (auto* piece = model->getComponent<EquipmentModel>()) piece->OutendPos = OutendPos;
    }
    // Reads both counters after this piece was counted: weapon 2 with shield 1 gives 3 and shows
    // the ad. Since counters wrap, weapons alone with shield at 0 trigger it only at model 3.
    if ((saved::ArmsLoop() + saved::ShieldLoop()) % 3 == 0) {
        eng::Log::info(adLine);
        if (IronManager* iron = IronManager::Instance()) iron->showChaping();
    }
    return model;
}

void Blacksmith::LoadArms() {
    GameManger* gm = alive(GameManger::_instance);
    ArmsObj = forge("Sylvark/Arms/", &saved::ArmsLoop, &PlayeData::SetArmsLoop, gm ? gm->ArmsParent : nullptr,
                    kArmsScale, "武器插屏");
}

void Blacksmith::LoadShield() {
    GameManger* gm = alive(GameManger::_instance);
    ShieldObj = forge("Sylvark/Shield/", &saved::ShieldLoop, &PlayeData::SetShieldLoop,
                      gm ? gm->ShieldParent : nullptr, kShieldScale, "盾牌插屏");
}

} // namespace Sylvark
