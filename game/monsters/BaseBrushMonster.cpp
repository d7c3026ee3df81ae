/*
 * Counts down the calm at home, announces its end and sends the raiders, listing each one in the
 * game manager's mEnemyList. That list closes the loop: a living entry holds the next countdown
 * back, and an empty one after a raid brings the interstitial.
 */
#include "game/monsters/BaseBrushMonster.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/flow/CircleProcess.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/services/ads/IronManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>

namespace Sylvark {

namespace {

// A monster destroyed without leaving the list (a scene clear-out) must not hold raids off
// for ever: only entries that still exist count.
bool anyAlive(const std::vector<eng::Handle<eng::GameObject>>& list) {
    return std::any_of(list.begin(), list.end(), [](const eng::Handle<eng::GameObject>& h) { return alive(h) != nullptr; });
}

} // namespace

bool BaseBrushMonster::RaidsOpen() {
    const UIManger* ui = alive(UIManger::_instance);
    return (!ui || ui->Played) && PlayeData::GetBuildStage() >= kFirstRaidStage;
}

void BaseBrushMonster::update() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm) return;

    // An interruption costs the whole wait: leaving home with 5 seconds left starts again from 180
    // and takes the banner and marker down.
    if (!IsBrush || !RaidsOpen() || anyAlive(gm->mEnemyList)) {
        BrushTime = kBrushTime;
        announce(false);
    } else {
        BrushTime -= eng::Time::deltaTime();
        // Called in every frame of the last 10 seconds; announce() does nothing more once the
        // banner and marker are up.
        if (BrushTime <= kWarnSeconds) announce(true);
        if (BrushTime <= 0.0f) {
            announce(false);
            IsBaseBrushMonster = true;
            BrushTime = kBrushTime;
            // The upper bound is included. Stage 6 gives 0, raised to 1, so exactly one raider;
            // stage 7 gives one or two, stage 8 one to four.
            const int count = eng::Random::range(kMinRaiders, MaxRaiders(PlayeData::GetBuildStage()));
            for (int i = 0; i < count; ++i) SpawnRaider();
        }
    }

    // A raid beaten during a level run keeps its flag, and the interstitial follows once IsCopy is
    // off.
    if (IsBaseBrushMonster && !gm->IsCopy && !anyAlive(gm->mEnemyList)) {
        IsBaseBrushMonster = false;
        eng::Log::info("基地怪物死亡插屏");
        if (IronManager* ads = IronManager::Instance()) ads->showChaping();
    }
}

// The marker hangs under ProcessPar, not under this object, so it has to be removed explicitly.
void BaseBrushMonster::onDestroy() { announce(false); }

void BaseBrushMonster::announce(bool on) {
    if (eng::GameObject* banner = Banner.get(); banner && banner->activeSelf() != on) banner->setActive(on);
    if (!on) {
        if (eng::GameObject* m = marker_.get(); m && !m->destroyed()) scene().destroy(m);
        marker_.reset();
        return;
    }
    // One marker at a time. If something needed is missing, nothing is stored and the next frame
    // tries again.
    if (marker_ || !EnemyParent) return;
    GameManger* gm = alive(GameManger::_instance);
    eng::Prefab prefab = eng::Resources::load(MarkerPath);
    if (!gm || !gm->ProcessPar || !prefab) return;
    eng::GameObject* m = scene().instantiate(prefab, gm->ProcessPar);
    if (!m) return;
    if (auto* circle = m->getComponent<CircleProcess>()) {
        // Shows the time really left. A long frame can take BrushTime from above 10 to below 0 at
        // once, hence the floor.
        circle->duration = std::max(BrushTime, 0.0f);
        circle->Target = &EnemyParent->gameObject();
    }
    marker_ = m;
}

eng::GameObject* BaseBrushMonster::SpawnRaider() {
    const std::string& path = RaiderPath[static_cast<size_t>(eng::Random::range(0, 1))];
    sphere = eng::Resources::load(path);
    GameManger* gm = alive(GameManger::_instance);
    if (!sphere || !EnemyParent || !gm) return nullptr;
    eng::GameObject* raider = scene().instantiate(sphere, EnemyParent);
    if (!raider) return nullptr;
    raider->transform().setLocalPosition(eng::Vec3(0.0f));
    if (auto* agent = raider->getComponent<eng::NavMeshAgent>()) agent->setSpeed(kRaiderSpeed);
    // Without this entry the countdown would run on during the raid and the raid would count as
    // beaten.
    gm->mEnemyList.push_back(raider);
    return raider;
}

} // namespace Sylvark
