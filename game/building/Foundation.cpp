/*
 * Decides what happens when the hero steps on a pad. Building pads and home slots raise their
 * construction site at once through LoadArchitecture, while a level's tower pad opens
 * FoundationPanel, which raises the site itself and reports back through ShowSiteNeeds. The label
 * follows the same split: saved progress in start, the current tower price in update, and the
 * site's remaining logs once siteRaised_ is set.
 */
#include "game/building/Foundation.h"

#include "game/building/BuildController.h"
#include "game/building/FoundationPanel.h"
#include "game/building/UiLinks.h"
#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/core/Shown.h"
#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <string>

namespace Sylvark {

const char* Foundation::SitePath(int type) {
    switch (type) {
    case 0: return "Sylvark/Architecture/Bartizan";
    case 1: return "Sylvark/Architecture/Bartizan2";
    case 2: return "Sylvark/Architecture/Keep";
    case 3: return "Sylvark/Architecture/LoggingField";
    case 4: return "Sylvark/Architecture/Shop";
    case 5: return "Sylvark/Architecture/Blacksmith";
    case 6: return "Sylvark/Architecture/Door";
    case 7: return "Sylvark/Architecture/Hospital";
    case 8: return "Sylvark/Architecture/Small_LoggingField";
    case 9: return "Sylvark/Architecture/TowerCollege";
    default: return nullptr;
    }
}

// The slot flag is tested before the type, so a home slot of type 0 gets its slot name, a pad of
// type 3 gets "3", and a level tower pad gets an empty string.
std::string Foundation::SiteName() const {
    if (IsBartizanBase) return BartizanBaseDir;
    return Type > 1 ? std::to_string(Type) : std::string();
}

void Foundation::start() {
    // A site half paid before the last quit shows what it still needs.
    PlayeData::SiteProgress progress;
    if (NumTxt && PlayeData::GetSiteProgress(SiteName(), progress))
        NumTxt->setText(std::to_string(std::max(progress.remaining, 0)));
}

void Foundation::update() {
    // Level tower pads go with the level once it is won.
    GameManger* gm = alive(GameManger::_instance);
    if (gm && gm->IsWin && ((Type == 0 && !IsBartizanBase) || Type == 1)) {
        scene().destroy(&gameObject());
        return;
    }
    // A level's tower pad: the price rises with every tower placed, and the pad says it before
    // the hero steps on it.
    const bool levelPad = (Type == 0 || Type == 1) && !IsBartizanBase;
    // shownPrice_ starts at -1 so that the first price is written, and later ones only when
    // BuildNum changes. siteRaised_ keeps the price off a pad already in use: a site placed at 20
    // goes on showing its own count when BuildNum moves to 30.
    if (levelPad && gm && !siteRaised_ && NumTxt && gm->BuildNum != shownPrice_) {
        shownPrice_ = gm->BuildNum;
        NumTxt->setText(std::to_string(shownPrice_));
    }
}

void Foundation::ShowSiteNeeds(int remaining) {
    siteRaised_ = true;
    if (NumTxt) NumTxt->setText(std::to_string(std::max(remaining, 0)));
}

void Foundation::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("Player")) return;
    if (IsBartizanBase || Type > 1) {
        LoadArchitecture();
    } else if (FoundationPanel* panel = ui::foundationPanel()) {
        setShown(&panel->gameObject(), true);
        if (ParentNode) {
            panel->ParentNode = ParentNode;
            panel->Isbattle = true;
        }
    } else {
        reportMissing(panelReported_, *this, "UIManger.FoundationPanel", "the tower panel");
    }
    // Recorded for both kinds of pad. The panel reads it at the button press to place its site and
    // find this pad's label, so it must be set before a tower is chosen.
    if (GameManger* gm = alive(GameManger::_instance)) gm->FoundationObj1 = &gameObject();
}

void Foundation::onTriggerExit(eng::Collider& other) {
    if (!other.compareTag("Player") || (Type != 0 && Type != 1)) return;
    if (FoundationPanel* panel = ui::foundationPanel()) setShown(&panel->gameObject(), false);
}

void Foundation::LoadArchitecture() {
    const char* path = SitePath(Type);
    if (!path) return;
    switch (Type) {
    case 6: PlayeData::SetCopy(1); break;
    case 7: PlayeData::SetHospitalData(1); break;
    case 8: PlayeData::SetLoggingYardData(1); break;
    case 9: PlayeData::SetTowerCollegeData(1); break;
    default: break;
    }
    sphere = eng::Resources::load(path);
    if (!sphere) return;
    // Under the pad's own parent, so the pad's local position means the same place.
    eng::GameObject* site = scene().instantiate(sphere, transform().parent());
    if (!site) return;
    site->transform().setLocalPosition(transform().localPosition());
    if (auto* build = site->getComponent<BuildController>()) {
        build->Foundation = &gameObject();
        if (IsBartizanBase && (build->Type == 0 || build->Type == 1)) {
            build->BartizanBase = true;
            build->BartizanDir = BartizanBaseDir;
        }
        // Resuming comes last, when the site already knows its pad and slot name, since a site
        // with nothing left to pay completes inside ResumePaid.
        PlayeData::SiteProgress progress;
        if (PlayeData::GetSiteProgress(SiteName(), progress)) build->ResumePaid(progress.paid, progress.remaining);
    }
}

} // namespace Sylvark
