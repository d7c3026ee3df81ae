/*
 * Counts down to a raid, spawns the raiders and shows one interstitial when they are gone. The
 * manager's enemy list links these steps: each raider is added to it, and a living entry both
 * holds back the next countdown and delays the interstitial.
 */
#include "game/monsters/BaseBrushMonster.h"

#include "game/core/Alive.h"
#include "game/flow/GameManger.h"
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

void BaseBrushMonster::update() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm) return;

    if (!IsBrush || anyAlive(gm->mEnemyList)) {
        // Any interruption restores the full time, so a raid needs 40 unbroken seconds at home
        // with no monster alive.
        BrushTime = kBrushTime;
    } else {
        BrushTime -= eng::Time::deltaTime();
        if (BrushTime <= 0.0f) {
            // The raiders are listed within this same call, so the check below already finds them
            // alive and waits.
            IsBaseBrushMonster = true;
            BrushTime = kBrushTime;
            const int count = eng::Random::range(kMinRaiders, kMaxRaiders);
            for (int i = 0; i < count; ++i) SpawnRaider();
        }
    }

    if (IsBaseBrushMonster && !gm->IsCopy && !anyAlive(gm->mEnemyList)) {
        // Lowered before the interstitial is requested, so one raid asks for it once.
        IsBaseBrushMonster = false;
        eng::Log::info("基地怪物死亡插屏");
        if (IronManager* ads = IronManager::Instance()) ads->showChaping();
    }
}

eng::GameObject* BaseBrushMonster::SpawnRaider() {
    const std::string& path = RaiderPath[static_cast<size_t>(eng::Random::range(0, 1))];
    sphere = eng::Resources::load(path);
    GameManger* gm = alive(GameManger::_instance);
    if (!sphere || !EnemyParent || !gm) return nullptr;
    eng::GameObject* raider = scene().instantiate(sphere, EnemyParent);
    if (!raider) return nullptr;
    // Local zero puts the raider exactly on its parent, the spawn point.
    raider->transform().setLocalPosition(eng::Vec3(0.0f));
    if (auto* agent = raider->getComponent<eng::NavMeshAgent>()) agent->setSpeed(kRaiderSpeed);
    gm->mEnemyList.push_back(raider);
    return raider;
}

} // namespace Sylvark
