// Frame cost of level 30 at its heaviest moment as the tables make it: every group of its
// larger wave (wave 2) spawned and alive at once, a tower on every pad firing arrows and shells,
// the hero fighting in the middle. The level is entered through the home portal of the full
// home scene. Monsters and the hero are kept alive while measuring so the moment holds.
#include "tests/home/ViewerKit.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "game/SharedState.h"

#include "game/building/Foundation.h"
#include "game/config/DataAssets.h"
#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/defence/ArcherArrow.h"
#include "game/defence/ShellAttack.h"
#include "game/flow/GameManger.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AdvanceTips.h"
#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"

#include "tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace Sylvark;
constexpr float kFrame = 1.0f / 60.0f;

struct LevelPeak {
    eng::Runtime runtime;  // first: what the run shares outlives the scene
    fs::path dir;
    std::unique_ptr<eng::Scene> scene;
    GameManger* gm = nullptr;
    LoadEnemyManager* run = nullptr;
    int towers = 0;
    int peakAlive = 0;

    LevelPeak() {
        dir = fs::temp_directory_path() / "sylvark-bench-level";
        content::registerAll(runtime.resources());
        hometest::openViewerWorld("sylvark-bench-level", 7);
        DataError error;
        if (!DataAssets::Load(error)) {
            eng::Log::warn("{}", error.ToString());
            return;
        }
        PlayeData::SetFirstLanding(1);
        PlayeData::SetBuildStage(8);
        PlayeData::SetLevel(30);
        scene = std::make_unique<eng::Scene>();
        scene->makeCurrent();
        scene->instantiate(eng::Resources::load("Sylvark/Scenes/Home"));
        scene->step(kFrame);
        gm = alive(GameManger::_instance);
        Portal* door = nullptr;
        for (Portal* p : scene->findObjectsOfType<Portal>())
            if (p->Type == Portal::kHome) door = p;
        if (!gm || !door) return;
        // Into level 30 as the home portal sends the hero.
        door->LoadLeveScene(30);
        if (PlayerController* hero = alive(PlayerController::_instance)) hero->StartLocation(1);
        gm->IsCopy = true;
        scene->step(kFrame);
        run = gm->LevelObj ? gm->LevelObj->getComponent<LoadEnemyManager>() : nullptr;
        if (!run) return;
        placeTowers();
        reachPeak();
    }
    ~LevelPeak() {
        scene.reset();
        Sylvark::resetSharedState();
        eng::Prefs::instance().close();  // before its folder goes: the store would re-create it
        fs::remove_all(dir);
    }

    // A finished tower on every pad of the level, archers and cannons in turn, as built ones
    // stand: under the level's tower holder, their hit points in the attack list.
    void placeTowers() {
        for (Foundation* pad : gm->LevelObj->getComponentsInChildren<Foundation>()) {
            const char* path = towers % 2 == 0 ? "Sylvark/Architecture/Bartizan1" : "Sylvark/Architecture/Bartizan3";
            eng::GameObject* t = scene->instantiate(eng::Resources::load(path), pad->ParentNode);
            if (!t) continue;
            t->transform().setPosition(pad->transform().position());
            if (Health* hp = t->getComponentInChildren<Health>()) gm->mAttackTager.emplace_back(&hp->gameObject());
            ++towers;
        }
    }

    void keepAlive() {
        for (const auto& m : gm->mEnemyList)
            if (m)
                if (Health* hp = m->getComponent<Health>(); hp && hp->started() && hp->Hp < 1e6f)
                    hp->Hp = hp->MaxHp = hp->total_power = 1e9f;
        if (PlayerController* hero = alive(PlayerController::_instance))
            if (Health* hp = hero->getComponent<Health>()) hp->Hp = hp->MaxHp = hp->total_power = 1e9f;
    }

    // Wave 1 is called early and falls; wave 2 is called early and every group of it spawns.
    void reachPeak() {
        AdvanceTips::IsAdvance_1 = true;
        for (int f = 0; f < 60 * 90 && LoadEnemyManager::WaveNumber == 1; ++f) {
            if (PlayerController* hero = alive(PlayerController::_instance))
                if (Health* hp = hero->getComponent<Health>()) hp->Hp = 1e9f;
            for (const auto& m : gm->mEnemyList)
                if (m)
                    if (Health* hp = m->getComponent<Health>(); hp && hp->Hp > 0.0f) hp->RefreshHp(hp->Hp + 1.0f, 0);
            scene->step(kFrame);
        }
        AdvanceTips::IsAdvance_2 = true;
        for (int f = 0; f < 60 * 60 && (run->RunningStreams() > 0 || f < 60 * 45); ++f) {
            keepAlive();
            scene->step(kFrame);
            peakAlive = std::max(peakAlive, static_cast<int>(gm->mEnemyList.size()));
        }
    }

    int projectiles() const {
        return static_cast<int>(scene->findObjectsOfType<ArcherArrow>().size() + scene->findObjectsOfType<ShellAttack>().size());
    }
};

void BM_Level30Peak(benchmark::State& state) {
    eng::Log::clearCaptured();
    LevelPeak peak;
    if (!peak.run) {
        state.SkipWithError("level 30 could not be entered");
        return;
    }
    long long frames = 0, allocations = 0, projectileFrames = 0;
    int minAlive = 1 << 30;
    for (auto _ : state) {
        peak.keepAlive();
        allocations += eng::test::allocationsDuring([&] { peak.scene->step(kFrame); });
        ++frames;
        state.PauseTiming();
        minAlive = std::min(minAlive, static_cast<int>(peak.gm->mEnemyList.size()));
        projectileFrames += peak.projectiles();
        state.ResumeTiming();
    }
    state.counters["monsters_alive"] = minAlive;
    state.counters["wave2_peak"] = peak.peakAlive;
    state.counters["towers"] = peak.towers;
    state.counters["projectiles"] = frames ? static_cast<double>(projectileFrames) / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["objects"] = static_cast<double>(peak.scene->objectCount());
}
BENCHMARK(BM_Level30Peak)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
