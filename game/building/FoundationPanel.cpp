/*
 * Offers two towers at the current price and raises a construction site for the chosen one.
 * Loadtower takes no logs: the price becomes the site's log count, to be paid there. The panel
 * relies on FoundationObj1, set when the hero stepped on the pad, for the position and the label
 * to update.
 */
#include "game/building/FoundationPanel.h"

#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/core/Shown.h"
#include "game/flow/GameManger.h"
#include "game/presentation/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

void FoundationPanel::onEnable() {
    GameManger* gm = alive(GameManger::_instance);
    const std::string price = std::to_string(gm ? gm->BuildNum : 20);
    if (BartizanTxt) BartizanTxt->text = price;
    if (TurretTxt) TurretTxt->text = price;
}

bool FoundationPanel::Affordable() {
    GameManger* gm = alive(GameManger::_instance);
    // The same fallback of 20 serves onEnable and Loadtower, so the three must change together. A
    // price of 30 fails with 29 logs and passes with 30.
    const int price = gm ? gm->BuildNum : 20;
    const int logs = gm && gm->IsCopy ? gm->CopyTreeNum : saved::Tree();
    return logs >= price;
}

void FoundationPanel::update() {
    const bool can = Affordable();
    for (eng::ui::Button* b : {BartizanBut.get(), TurretBut.get()})
        if (b) b->interactable = can;
    if (!Isbattle) return;
    const int level = saved::Level();
    if (level == 1) {
        setShown(Levelturret, true);
    } else if (level == 2) {
        setShown(Levelturret, false);
        setShown(Levelbartizan, true);
    } else {
        setShown(Levelturret, false);
        setShown(Levelbartizan, false);
        setShown(Tower, true);
    }
}

void FoundationPanel::Onbuild(int index) {
    if (index == 0 || index == 1) Loadtower(index);
}

void FoundationPanel::Loadtower(int index) {
    sphere = eng::Resources::load(index == 0 ? "Sylvark/Architecture/Bartizan" : "Sylvark/Architecture/Bartizan2");
    if (!sphere) return;
    GameManger* gm = alive(GameManger::_instance);
    eng::GameObject* site = scene().instantiate(sphere, ParentNode);
    if (!site) return;
    // The site hangs under the level anchor rather than the pad's parent, so the world position is
    // copied instead of the local one.
    if (gm && gm->FoundationObj1) site->transform().setPosition(gm->FoundationObj1->transform().position());
    if (auto* build = site->getComponent<BuildController>()) {
        if (gm) build->Foundation = gm->FoundationObj1;
        const int price = gm ? gm->BuildNum : 20;
        build->IsNumber = price;
        build->Num = price;
        if (gm && gm->FoundationObj1)
            if (auto* pad = gm->FoundationObj1->getComponent<Foundation>()) pad->ShowSiteNeeds(price);
    }
    // Raised after the site and pad took their price: at 20 this tower costs 20 and the next one
    // 30.
    if (gm) gm->BuildNum += kPriceStep;
    if (auto* a = alive(AudioManager::_instance)) a->PlaylButtonClick();
}

} // namespace Sylvark
