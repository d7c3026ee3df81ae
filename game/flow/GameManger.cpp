/*
 * Boots the game and rebuilds the home base from saved progress. awake publishes the shared
 * instance and makes sure a level is stored; start then places the hero and calls
 * InitializationData, which turns the saved build stage, keep level and tower slots into visible
 * walls, pads, buildings and towers. The log methods keep the saved counts, the logs on the hero's
 * back and the dropped pile in step. Other components reach the shared lists and flags through
 * _instance.
 */
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/core/Shown.h"
#include "game/core/UserData.h"
#include "game/links/HeroLink.h"
#include "game/services/ads/IronManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

#include <climits>

namespace Sylvark {

eng::Handle<GameManger> GameManger::_instance;

namespace {

// A pad or building by index; missing entries are skipped.
void setShownAt(const std::vector<GameManger::ObjectRef>& list, int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(list.size())) setShown(list[index], shown);
}

bool noTower(const char* slot) { return saved::BartizanBase(slot) == 0; }

} // namespace

void GameManger::awake() {
    // The services come before anything else of the game runs.
    if (IronManager* iron = IronManager::Instance()) iron->Init();
    // A live first manager keeps the place, but one already destroyed is replaced.
    if (!_instance || _instance->destroyed()) _instance = this;
    saved::forgetReports();
    if (PlayeData::GetLevel() == 0) PlayeData::SetLevel(1);
}

void GameManger::start() {
    int startPlace;
    // The first-launch branch stores 1 here, so its 100 gold is granted once and later starts take
    // the other branch.
    if (PlayeData::GetFirstLanding() != 0) {
        setShown(MainScene, true);
        startPlace = 3;
    } else {
        if (UserData* user = alive(UserData::_instance)) user->GoldNum += 100;
        PlayeData::SetGold(100);
        setShown(Guide, true);
        PlayeData::SetFirstLanding(1);
        startPlace = 2;
    }
    if (HeroLink* hero = alive(HeroLink::current)) hero->StartLocation(startPlace);
    InitializationData();
    if (UIManger* ui = alive(UIManger::_instance)) setShown(ui->LoginPanel, true);
    if (IronManager* iron = IronManager::Instance()) iron->showBanner(IronManager::Banner_BOTTOM);
    if (saved::BuildStage() >= 1) setShown(TreeVideoAdsObj, true);
}

// Compares the text of the key, not its address; an unknown key gives null and LoadBartizan then
// leaves the tower without an anchor.
eng::Transform* GameManger::SlotAnchor(std::string_view dir) const {
    if (dir == TopLeft) return TopLeftParent;
    if (dir == LowerLeft) return LowerLeftParent;
    if (dir == TopRight) return TopRightParent;
    if (dir == lowerRight) return lowerRightParent;
    if (dir == MiddleLeft) return MiddleLeftParent;
    if (dir == MiddleRight) return MiddleRightParent;
    return nullptr;
}

void GameManger::InitializationData() {
    for (const char* slot : {TopLeft, LowerLeft, TopRight, lowerRight, MiddleLeft, MiddleRight})
        LoadBartizan(saved::BartizanBase(slot), slot);

    const int stage = saved::BuildStage();
    const int keep = saved::MainBasel();
    if (stage == 0) setShownAt(Foundation, 0, true);

    // Area barriers.
    if (stage <= 5) {
        setShown(LevelWall, true);
        setShown(LevelWall_2, false);
        setShown(LevelWall_1, false);
    } else if (keep == 0 || keep == 1) {
        setShown(LevelWall, false);
        setShown(LevelWall_2, false);
        setShown(LevelWall_1, true);
    } else if (keep == 2) {
        setShown(LevelWall, false);
        setShown(LevelWall_2, true);
        setShown(LevelWall_1, true);
    }

    // Pads.
    if (stage < 7) {
        // The next pad to build has the index of the stage: stage 3 shows pad 3. Stage 7 shows no
        // pad, and from stage 8 the keep level opens the pads whose slots are still empty.
        setShownAt(Foundation, stage, true);
    } else if (stage >= 8) {
        if (keep >= 1) {
            if (noTower(MiddleLeft)) setShownAt(Foundation, 12, true);
            if (noTower(MiddleRight)) setShownAt(Foundation, 13, true);
            if (saved::LoggingYardData() == 0) setShownAt(Foundation, 11, true);
        }
        if (keep >= 2) {
            if (noTower(TopLeft)) setShownAt(Foundation, 7, true);
            if (noTower(LowerLeft)) setShownAt(Foundation, 8, true);
            if (noTower(TopRight)) setShownAt(Foundation, 9, true);
            if (noTower(lowerRight)) setShownAt(Foundation, 10, true);
        }
    }

    // Buildings.
    if (saved::LoggingYardData() == 1) setShownAt(Architecture, 7, true);
    // The last entry is left out because the small logging yard depends on its own saved value.
    // With 8 entries, stage 3 shows 0 to 2 and stage 9 stops at 6.
    const int last = static_cast<int>(Architecture.size()) - 1;
    for (int i = 0; i < stage && i < last; ++i) setShownAt(Architecture, i, true);

    GetTree3();
}

void GameManger::LoadBartizan(int Type, std::string_view dir) {
    const char* path = nullptr;
    // Kind 2 loads Bartizan3, so the number in the resource name is not the saved kind.
    if (Type == 1) path = "Sylvark/Architecture/Bartizan1";
    else if (Type == 2) path = "Sylvark/Architecture/Bartizan3";
    if (!path) {
        if (Type != 0) eng::Log::warn("watchtower slot {} holds unknown kind {}; nothing placed", dir, Type);
        return;
    }
    eng::Prefab prefab = eng::Resources::load(path);
    if (!prefab) return;
    eng::GameObject* tower = scene().instantiate(prefab);
    if (!tower) return;
    if (eng::Transform* anchor = SlotAnchor(dir)) tower->transform().setParent(anchor, true);
    // Set after parenting, so zero means the anchor's own position.
    tower->transform().setLocalPosition(eng::Vec3(0.0f));
}

void GameManger::SetBackTree(int num) {
    if (num > 18) return;
    HeroLink* hero = alive(HeroLink::current);
    if (!hero) return;
    // Scans from the end and stops at the first visible log, so one call hides one log at most.
    for (int i = static_cast<int>(hero->BackTree.size()) - 1; i >= 0; --i) {
        const ObjectRef& log = hero->BackTree[i];
        if (log && log->activeSelf()) {
            log->setActive(false);
            return;
        }
    }
}

void GameManger::ClearBackTree() {
    HeroLink* hero = alive(HeroLink::current);
    if (!hero) return;
    for (int i = static_cast<int>(hero->BackTree.size()) - 1; i >= 0; --i) setShown(hero->BackTree[i], false);
}

void GameManger::GetCopyTree() {
    // The sum reads the dropped count, so it is stored before that count is zeroed; the hero's
    // back is refreshed last, from the new total.
    PlayeData::SetTree(sat::add(saved::Tree(), saved::DropTree()));
    PlayeData::SetDropTree(0);
    if (HeroLink* hero = alive(HeroLink::current)) hero->BackTreeData();
}

void GameManger::GetTree3() {
    if (saved::DropTree() <= 0) return;
    // The pile still lying there shows the new total; a second one would offer the same logs.
    if (eng::GameObject* lying = DropPile.get(); lying && !lying->destroyed()) return;
    eng::Prefab prefab = eng::Resources::load("Sylvark/Tree/GetTree3");
    if (!prefab) return;
    if (eng::GameObject* pile = scene().instantiate(prefab)) {
        pile->transform().setPosition(kDropTreePosition);
        // Remembered so that the next call finds this pile and makes no second one.
        DropPile = pile;
    }
}

void GameManger::OnApplicationPause(bool pause) {
    if (IronManager* iron = IronManager::Instance()) iron->onApplicationPause(pause);
}

} // namespace Sylvark
