#include "game/building/FoundationPanel.h"

#include "game/building/BuildController.h"
#include "game/core/PlayeData.h"
#include "game/wood/SceneLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

void FoundationPanel::onEnable() {
    GameManger* gm = links::gameManager();
    const std::string price = std::to_string(gm ? gm->BuildNum : 20);
    if (BartizanTxt) BartizanTxt->text = price;
    if (TurretTxt) TurretTxt->text = price;
}

void FoundationPanel::update() {
    if (!Isbattle) return;
    const int level = PlayeData::GetLevel();
    if (level == 1) {
        links::setShown(Levelturret, true);
    } else if (level == 2) {
        links::setShown(Levelturret, false);
        links::setShown(Levelbartizan, true);
    } else {
        links::setShown(Levelturret, false);
        links::setShown(Levelbartizan, false);
        links::setShown(Tower, true);
    }
}

void FoundationPanel::Onbuild(int index) {
    if (index == 0 || index == 1) Loadtower(index);
}

void FoundationPanel::Loadtower(int index) {
    sphere = eng::Resources::load(index == 0 ? "Sylvark/Architecture/Bartizan" : "Sylvark/Architecture/Bartizan2");
    if (!sphere) return;
    GameManger* gm = links::gameManager();
    eng::GameObject* site = scene().instantiate(sphere, ParentNode);
    if (!site) return;
    if (gm && gm->FoundationObj1) site->transform().setPosition(gm->FoundationObj1->transform().position());
    if (auto* build = site->getComponent<BuildController>()) {
        if (gm) build->Foundation = gm->FoundationObj1;
        const int price = gm ? gm->BuildNum : 20;
        build->IsNumber = price;
        build->Num = price;
    }
    if (gm) gm->BuildNum += kPriceStep;
    links::playButton();
}

} // namespace Sylvark
