/*
 * Closes a run after the hero's death and starts the next life at home. ShowFor picks the text and
 * activates the panel, onEnable fills in the gear advice, and OnResurrection tears the run down
 * through the shared GameManger state before LoadPlayer puts in a new hero. The order matters: the
 * old targets are cleared before the new hero is listed, and the carried log count is saved before
 * it is zeroed.
 */
#include "game/flow/DeathPanel.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/flow/GameManger.h"
#include "game/flow/UiMain.h"
#include "game/links/FollowCameraLink.h"
#include "game/links/HeroLink.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

namespace {

void setShown(const eng::Handle<eng::GameObject>& g, bool shown) {
    if (g) g->setActive(shown);
}

void emptyFill(const eng::Handle<eng::ui::Image>& bar) {
    if (bar) bar->setFillAmount(0.0f);
}

} // namespace

void DeathPanel::ShowFor(bool inLevel) {
    inLevel_ = inLevel;
    if (eng::ui::Text* body = Body.get()) body->text = inLevel ? kLevelText : kHomeText;
    gameObject().setActive(true);
}

// A gap of exactly kGearGap already counts: arms 12 and shield 7 give "5 levels behind your axe",
// while arms 11 and shield 7 give an empty string.
std::string DeathPanel::AdviceFor(int arms, int shield) {
    if (sat::add(shield, kGearGap) <= arms)
        return "Your shield is " + std::to_string(sat::sub(arms, shield)) + " levels behind your axe: raise the shield at the blacksmith.";
    if (sat::add(arms, kGearGap) <= shield)
        return "Your axe is " + std::to_string(sat::sub(shield, arms)) + " levels behind your shield: raise the axe at the blacksmith.";
    return "";
}

void DeathPanel::onEnable() {
    if (!Advice) return;
    GameManger* gm = alive(GameManger::_instance);
    // IsCopy is still set when a level death opens the panel, as OnResurrection clears it later;
    // without it the advice is empty and its object is hidden.
    const std::string advice = gm && gm->IsCopy ? AdviceFor(saved::Arms(), saved::Shield()) : "";
    Advice->text = advice;
    Advice->gameObject().setActive(!advice.empty());
}

void DeathPanel::OnResurrection() {
    eng::Time::setTimeScale(1.0f);
    if (auto* follow = Cam ? Cam->getComponent<FollowCameraLink>() : nullptr) follow->Dir = eng::Vec3(0.0f, -8.5f, 10.5f);
    else reportMissing(missingCam_, *this, "Cam (the follow camera)", "resetting the camera offset");

    GameManger* gm = alive(GameManger::_instance);
    if (gm) {
        for (const auto& monster : gm->mEnemyList)
            if (monster) scene().destroy(monster.get());
        gm->mEnemyList.clear();
        // The front entry is the old hero; towers and walls behind it only leave the list and are
        // not destroyed here.
        if (!gm->mAttackTager.empty() && gm->mAttackTager.front()) scene().destroy(gm->mAttackTager.front().get());
        gm->mAttackTager.clear();
        gm->IsCopy = false;
        // Must run before CopyTreeNum is zeroed below, or 0 would be saved.
        PlayeData::SetCopyTree(gm->CopyTreeNum);
    }
    LoadPlayer();
    if (gm) gm->CopyTreeNum = 0;
    gameObject().setActive(false);
    if (gm) {
        if (gm->LevelObj) scene().destroy(gm->LevelObj.get());
        gm->LevelObj.reset();
        setShown(gm->GroundLv, true);
    }

    if (UiMain* hud = alive(UiMain::_instance)) {
        emptyFill(hud->bar);
        setShown(hud->LevelProgress, false);
        // Kills of the lost run must not count towards the next attempt's bar.
        hud->Enemydeath = 0.0f;
    }
    if (gm) {
        emptyFill(gm->bar);
        emptyFill(gm->barEnd);
        setShown(gm->SkillProgress, false);
    }
    // The new hero's skill charging starts stopped.

    if (inLevel_) TdScenes::event_lv(TdScenes::LV_FAILED, "关卡" + std::to_string(saved::Level()), "");
    // Back to the default, so a panel opened without ShowFor counts as a level death.
    inLevel_ = true;
}

void DeathPanel::LoadPlayer() {
    eng::Prefab prefab = eng::Resources::load(HeroPath);
    if (!prefab) {
        eng::Log::warn("the hero resource {} is missing; no hero comes home", HeroPath);
        return;
    }
    eng::GameObject* hero = scene().instantiate(prefab);
    if (!hero) return;
    if (HeroLink* controller = alive(HeroLink::current)) controller->StartLocation(3);
    // OnResurrection has just emptied the list, so the new hero lands at the front, the one entry
    // LoadEnemyManager::ResetLevel keeps.
    if (GameManger* gm = alive(GameManger::_instance)) gm->mAttackTager.emplace_back(hero);
}

} // namespace Sylvark
