/*
 * Runs the shop's cool-down and supplies the door with its panel. StartCountDown() raises a static
 * flag that makes mayOpen() refuse; update() then counts up to duration and lowers it.
 */
#include "game/building/Shop.h"

#include "game/core/Alive.h"
#include "game/flow/UIManger.h"
#include "game/core/Alive.h"
#include "game/core/Shown.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <string>

namespace Sylvark {

bool Shop::IsShopCountDown = false;
int Shop::RefreshProportionNum = 1;

// Bound under its name so that it can be invoked by that string; the two must stay in step.
void Shop::awake() { bindMethod("IsStop", [this] { IsStop(); }); }

eng::GameObject* Shop::panel() const {
    UIManger* ui = alive(UIManger::_instance);
    return ui ? ui->ShopPanelTips.get() : nullptr;
}

void Shop::closed() {
    // Only a visit that called a further customer costs a cool-down. A sale has already set the
    // number to 0, so it does not start a second one here.
    if (RefreshProportionNum > 1) {
        RefreshProportionNum = 0;
        StartCountDown();
    }
}

void Shop::update() {
    if (!IsShopCountDown) return;
    setShown(objTime, true);
    if (eng::Animator* a = animator.get()) a->setEnabled(true);
    timer += eng::Time::deltaTime();
    // Rounded up, so with 9.2 of 10 seconds gone it reads 1; the max keeps the last frame from
    // going negative.
    if (eng::TextMesh* t = objTimeTxt.get())
        t->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, duration - timer)))));
    if (timer >= duration) {
        setShown(objTime, false);
        timer = 0.0f;
        IsShopCountDown = false;
    }
}

void Shop::IsStop() {
    if (eng::Animator* a = animator.get()) a->setEnabled(false);
}

} // namespace Sylvark
