// Frame cost of the home base: the full forest, 60 log pickups flying to the hero and a
// construction site drawing a log every 0.1 s, stepped headless at 60 frames per second.
#include "tests/home/HomePilot.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "game/SharedState.h"
#include "tests/home/ViewerKit.h"

#include "content/prefabs/home/HomeScene.h"

#include "game/building/BuildController.h"
#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/player/PlayerController.h"
#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"
#include "game/wood/GetTree.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"

#include "tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using eng::Vec3;

struct HomeRun {
    eng::Runtime runtime;  // first: what the run shares outlives the scene
    fs::path dir;
    std::unique_ptr<eng::Scene> scene;
    eng::Prefab piece;
    int trees = 0;

    // `saved` writes saved progress before the home scene is built.
    explicit HomeRun(const std::function<void()>& saved = {}) {
        dir = fs::temp_directory_path() / "sylvark-bench-home";
        content::registerAll(runtime.resources());
        hometest::openViewerWorld("sylvark-bench-home", 3);
        if (saved) saved();
        scene = std::make_unique<eng::Scene>();
        scene->makeCurrent();
        scene->instantiate(eng::Resources::load("Sylvark/Scenes/Home"));
        scene->step(1.0f / 60.0f);
        hometest::HomePilot::pressPlay();  // the title screen holds the hero until PLAY
        scene->step(1.0f / 60.0f);
        trees = static_cast<int>(scene->findObjectsOfType<Sylvark::Tree>().size());
        piece = eng::Resources::load("Sylvark/Tree/GetTree1");
        // Plenty of logs, the hero on the keep pad: a site appears and draws.
        Sylvark::PlayeData::SetTree(1000000);
        auto* gm = Sylvark::GameManger::_instance.get();
        auto* hero = Sylvark::PlayerController::_instance.get();
        hero->transform().setPosition(gm->Foundation[0]->transform().position() + Vec3(0, 0, -3.0f));
        scene->runFrames(10, 1.0f / 60.0f);
    }
    ~HomeRun() {
        scene.reset();
        Sylvark::resetSharedState();
        fs::remove_all(dir);
    }
    std::vector<eng::Handle<eng::GameObject>> pieces;
    int pickupsInFlight() const {
        int n = 0;
        for (auto& p : pieces)
            if (p)
                if (auto* g = p->getComponent<Sylvark::GetTree>()) n += g->IsMove;
        return n;
    }
    // Keeps 60 pieces flying in from 12 to 20 m away.
    void topUp(int& made) {
        auto* gm = Sylvark::GameManger::_instance.get();
        const Vec3 hero = Sylvark::PlayerController::_instance->transform().position();
        std::erase_if(pieces, [](const eng::Handle<eng::GameObject>& p) { return !p || p->destroyed(); });
        int n = static_cast<int>(pieces.size());
        while (n < 60) {
            eng::GameObject* g = scene->instantiate(piece, gm->TreesylvarkPar);
            const float a = static_cast<float>(made) * 2.4f, r = 12.0f + static_cast<float>(made % 9);
            g->transform().setPosition(hero + Vec3(r * std::sin(a), 0.5f, r * std::cos(a)));
            for (auto* p : g->getComponentsInChildren<Sylvark::GetTree>()) {
                p->IsMove = true;
                pieces.push_back(&p->gameObject());
                ++n;
            }
            ++made;
        }
    }
};

void BM_HomeFrame(benchmark::State& state) {
    eng::Log::clearCaptured();
    HomeRun run;
    for (int i = 0; i < 30; ++i) {
        eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f, 1.0f));
        run.scene->step(1.0f / 60.0f);
    }
    // A site that keeps drawing for the whole measurement.
    if (auto* site = run.scene->findObjectOfType<Sylvark::BuildController>()) site->Num = site->IsNumber = 1 << 30;
    int made = 0;
    run.topUp(made);
    long long frames = 0;
    for (auto _ : state) {
        run.topUp(made);
        eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f, 1.0f));  // leaning on the site's wall
        run.scene->step(1.0f / 60.0f);
        ++frames;
    }
    auto* site = run.scene->findObjectOfType<Sylvark::BuildController>();
    state.counters["trees"] = run.trees;
    state.counters["objects"] = static_cast<double>(run.scene->objectCount());
    state.counters["in_flight"] = run.pickupsInFlight();
    state.counters["site_logs"] = site ? site->Number : -1;
    state.counters["pickups_made"] = made;
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same scene with nothing flying and no logs to give: the forest and the base alone.
void BM_HomeIdle(benchmark::State& state) {
    HomeRun run;
    Sylvark::PlayeData::SetTree(0);
    run.scene->runFrames(5, 1.0f / 60.0f);
    for (auto _ : state) run.scene->step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(run.scene->objectCount());
}
BENCHMARK(BM_HomeIdle)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The finished base: every building, both yards counting and saving the wall-clock time each
// frame, the keep at its top level with the walls up, the hero standing in the plaza.
void BM_HomeEveryBuilding(benchmark::State& state) {
    HomeRun run([] {
        Sylvark::PlayeData::SetFirstLanding(1);
        Sylvark::PlayeData::SetBuildStage(8);
        Sylvark::PlayeData::SetLoggingYardData(1);
        Sylvark::PlayeData::SetMainBasel(2);
        Sylvark::PlayeData::SetEnclosingWallData(1);
    });
    Sylvark::PlayeData::SetTree(0);
    run.scene->runFrames(5, 1.0f / 60.0f);
    for (auto _ : state) run.scene->step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(run.scene->objectCount());
}
BENCHMARK(BM_HomeEveryBuilding)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The hero at work for a long stretch of game time: the pilot fells the nearest tree, the hero
// collects what it throws, trees regrow. The frame's thread time (the pilot's own look at the
// scene left out) per 10 minutes of game time, first against last: a frame must cost at the end
// what it cost at the start. And the frames' heap allocations per 600 frames once warm.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_HomeWorkingDrift(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        HomeRun run;
        Sylvark::PlayeData::SetTree(0);
        // No raids: this measures the working frame, and a hero felled by a raid would leave
        // the game paused under the death panel for the rest of the run.
        if (auto* raids = run.scene->findObjectOfType<Sylvark::BaseBrushMonster>()) raids->setEnabled(false);
        hometest::HomePilot pilot(*run.scene);
        // He picks up what he fells (second argument 1): pieces left lying pile up where they
        // stopped, and a pile's pieces all touch one another (n² trigger pairs reported every
        // step); with 0 the pile shows.
        pilot.gatherPieces = state.range(1) != 0;
        constexpr int kFramesPer10Min = 36000;
        std::vector<double> perTen;
        std::vector<std::string> lying;  // pieces lying, the hero's distance from the centre, touching pairs
        double spent = 0.0;
        // The frames' own allocations (the pilot's left out) per 600 frames, after a warm minute.
        long long allocs = 0, windowAllocs = 0, maxWindow = 0, windows = 0, allocWindows = 0;
        for (int f = 1; f <= minutes * 3600; ++f) {
            pilot.steer(1 << 30, 0);
            const double t0 = threadSeconds();
            const long long frameAllocs = eng::test::allocationsDuring([&] { run.scene->step(1.0f / 60.0f); });
            spent += threadSeconds() - t0;
            if (f > 3600) windowAllocs += frameAllocs;
            if (f > 3600 && f % 600 == 0) {
                allocs += windowAllocs;
                maxWindow = std::max(maxWindow, windowAllocs);
                allocWindows += windowAllocs > 0;
                windowAllocs = 0;
                ++windows;
            }
            if (f % kFramesPer10Min == 0) {
                perTen.push_back(spent / kFramesPer10Min * 1e6);
                spent = 0.0;
                const eng::Vec3 at = Sylvark::PlayerController::_instance->transform().position();
                const auto* pw = run.scene->system<eng::PhysicsWorld>();
                lying.push_back(fmt::format(" {}@{:.0f}m/{}", run.scene->findObjectsOfType<Sylvark::GetTree>().size(),
                                            eng::distance(at, content::home::kCentre), pw ? pw->touchingPairs() : 0));
            }
        }
        state.counters["allocs_per_600"] = windows ? static_cast<double>(allocs) / static_cast<double>(windows) : 0.0;
        state.counters["allocs_max_600"] = static_cast<double>(maxWindow);
        state.counters["windows_allocating"] = static_cast<double>(allocWindows);
        state.counters["windows"] = static_cast<double>(windows);
        state.counters["first10_us"] = perTen.front();
        state.counters["last10_us"] = perTen.back();
        state.counters["logs"] = Sylvark::PlayeData::GetTree();
        state.counters["objects"] = static_cast<double>(run.scene->objectCount());
        // Pieces left lying, and how far out the farthest lies (the forest ring is 32 to 41 m out).
        const auto left = run.scene->findObjectsOfType<Sylvark::GetTree>();
        state.counters["pickups_left"] = static_cast<double>(left.size());
        float farthest = 0.0f;
        for (auto* p : left) farthest = std::max(farthest, eng::distance(p->transform().position(), content::home::kCentre));
        state.counters["farthest_m"] = farthest;
        if (auto* pw = run.scene->system<eng::PhysicsWorld>()) state.counters["touching"] = static_cast<double>(pw->touchingPairs());
        std::string line;
        for (double v : perTen) line += fmt::format(" {:.1f}", v);
        line += "; pieces lying, hero out / touching pairs:";
        for (const auto& l : lying) line += l;
        state.SetLabel("us/frame per 10 min:" + line);
    }
}
BENCHMARK(BM_HomeWorkingDrift)->Args({120, 1})->Args({120, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
