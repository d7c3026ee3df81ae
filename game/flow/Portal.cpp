/*
 * Moves the hero between home and the levels when a collider tagged Player touches a portal. The
 * three trigger callbacks branch on Type: a home portal counts down while he stands on it, then
 * enters the stored level; the other two act at once on arrival and destroy the object they hang
 * under. Both ways into a level run LoadLeveScene before the hero is placed. Run state such as
 * IsCopy, CopyTreeNum and LevelObj lives in GameManger, so its absence is checked before use.
 */
#include "game/flow/Portal.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/flow/CampaignRecord.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/flow/VictoryPanel.h"
#include "game/links/HeroLink.h"
#include "game/links/MusicLink.h"
#include "game/links/WaveSkip.h"
#include "game/services/ads/IronManager.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace Sylvark {

namespace {

void setShown(const eng::Handle<eng::GameObject>& g, bool shown) {
    if (g) g->setActive(shown);
}

void showPortalTips(bool shown) {
    if (UIManger* ui = alive(UIManger::_instance)) setShown(ui->PortalTipsPanel, shown);
}

void placeHero(int place) {
    if (HeroLink* hero = alive(HeroLink::current)) hero->StartLocation(place);
}

void showInterstitial() {
    eng::Log::info("传送门插屏");
    if (IronManager* iron = IronManager::Instance()) iron->showChaping();
}

void playBattleMusic() {
    if (MusicLink* music = alive(MusicLink::current)) music->PlayBattleClick();
}

} // namespace

void Portal::update() {
    if (Type != kHome) return;
    if (!leveltxt) {
        reportMissing(missingLabel_, *this, "leveltxt", "showing the stored level");
        return;
    }
    const int level = saved::Level();
    // A stored 0 shows as 1, the level enterLevel stores before a first run; 31 and above show the
    // campaign as won.
    std::string shown = level >= VictoryPanel::kCampaignWon ? std::string("Campaign won")
                                                              : std::to_string(level == 0 ? 1 : level);
    if (leveltxt->text() != shown) leveltxt->setText(std::move(shown));
}

void Portal::onTriggerEnter(eng::Collider& other) {
    if (other.compareTag("Player")) heroArrives();
}
void Portal::onTriggerStay(eng::Collider& other) {
    if (other.compareTag("Player")) heroStays();
}
void Portal::onTriggerExit(eng::Collider& other) {
    if (other.compareTag("Player")) heroLeaves();
}

void Portal::heroArrives() {
    GameManger* gm = alive(GameManger::_instance);
    if (Type == kHome) {
        showPortalTips(true);
        if (gm) gm->IsLevelMove = true;
    } else if (Type == kReturn) {
        if (gm) {
            gm->BuildNum = 20;
            setShown(gm->GroundLv, true);
            gm->IsCopy = false;
        }
        placeHero(3);
        if (gm) {
            // UiMain::update moves this stored count into the home count once IsCopy is false.
            // Zeroing CopyTreeNum keeps the same logs from being handed over again.
            PlayeData::SetCopyTree(gm->CopyTreeNum);
            gm->CopyTreeNum = 0;
        }
        if (eng::Transform* parent = transform().parent()) scene().destroy(&parent->gameObject());
    } else if (Type == kNextLevel) {
        // The win has already raised the stored level: after level 30 it reads 31, and the portal
        // stays inert.
        if (saved::Level() > kLastLevel) return;
        showInterstitial();
        // The lines below still use this portal's scene and LevelPath, so they rely on destroy
        // leaving the component usable until this call returns.
        if (eng::Transform* parent = transform().parent()) scene().destroy(&parent->gameObject());
        LoadLeveScene(saved::Level());
        placeHero(1);
        playBattleMusic();
        if (gm) {
            gm->IsCopy = true;
            gm->BuildNum = 20;
        }
    }
}

void Portal::heroStays() {
    GameManger* gm = alive(GameManger::_instance);
    // Checked before the type, so a won campaign also stops the home countdown and takes back the
    // IsLevelMove that heroArrives set.
    if (saved::Level() > kLastLevel) {
        if (gm) gm->IsLevelMove = false;
        return;
    }
    if (Type != kHome) return;
    if (gm) gm->IsLevelMove = true;
    timeIndex -= eng::Time::fixedDeltaTime();
    if (timeIndex > 0.0f) return;
    // timeIndex stays at or below zero until heroLeaves refills it, so placeHero has to take the
    // hero off the trigger, or the next stay call would enter again.
    enterLevel();
}

void Portal::enterLevel() {
    GameManger* gm = alive(GameManger::_instance);
    showInterstitial();
    // Has to precede LoadLeveScene, which would otherwise be asked for level 0.
    if (PlayeData::GetLevel() == 0) PlayeData::SetLevel(1);
    LoadLeveScene(saved::Level());
    placeHero(1);
    playBattleMusic();
    if (gm) gm->IsCopy = true;
    // Logs carried in join any pile still lying at home: nothing vanishes.
    if (const int logs = saved::Tree(); logs > 0) PlayeData::SetDropTree(sat::add(saved::DropTree(), logs));
    // Cleared only after the pile has taken the logs: 12 carried and 5 lying become 17 lying and 0
    // carried.
    PlayeData::SetTree(0);
    if (gm) {
        gm->ClearBackTree();
        gm->BuildNum = 20;
        gm->GetTree3();
    }
}

void Portal::heroLeaves() {
    if (Type != kHome) return;
    // Stepping off early discards the time already stood; the next wait is 3 s, longer than the
    // default first one of 2 s.
    timeIndex = 3.0f;
    showPortalTips(false);
    if (GameManger* gm = alive(GameManger::_instance)) gm->IsLevelMove = false;
}

void Portal::LoadLeveScene(int level) {
    WaveSkip::IsAdvance_1 = false;
    WaveSkip::IsAdvance_2 = false;
    GameManger* gm = alive(GameManger::_instance);
    if (gm) {
        for (const auto& monster : gm->mEnemyList)
            if (monster) scene().destroy(monster.get());
        gm->mEnemyList.clear();
    }
    const std::string n = std::to_string(level);
    // The begin event and the try are recorded before the early returns below, so they count even
    // when no level object gets created.
    TdScenes::event_lv(TdScenes::LV_BEGIN, "关卡" + n, "");
    CampaignRecord::AddTry();
    TdScenes::event_dic("玩家关卡" + n + "状态", {{"盾牌", "等级" + std::to_string(saved::Shield())},
                                                  {"武器", "等级" + std::to_string(saved::Arms())},
                                                  {"伐木场", "等级" + std::to_string(saved::LoggingField())}});
    if (!gm) return;
    if (gm->LevelObj) scene().destroy(gm->LevelObj.get());
    // Emptied before the load, so a missing prefab leaves no handle to the destroyed level.
    gm->LevelObj.reset();
    // Level 7 with the default path loads "Sylvark/Level/Level7".
    eng::Prefab prefab = eng::Resources::load(LevelPath + n);
    if (!prefab) return;
    eng::GameObject* levelObj = scene().instantiate(prefab, eng::Vec3(0.0f, 0.0f, -190.0f), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    gm->LevelObj = levelObj;
    // Monsters walk on the navigation of home and level together (raids come home later); the
    // home ground is back in view until the run starts and hides it.
    setShown(gm->GroundLv, true);
    if (levelObj) eng::NavMesh::build(scene());
}

} // namespace Sylvark
