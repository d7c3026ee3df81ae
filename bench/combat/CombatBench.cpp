// Frame cost of a level's peak: N skeletons on navigation agents fighting the hero and 12
// towers, with 100 tower arrows kept in flight, stepped headless at 60 frames per second.
// Everyone is made unkillable so the fight stays at its peak for as long as it is measured.
// Reported per frame: the time, and the heap allocations once warm.
#include "content/prefabs/arena/Arena.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "game/SharedState.h"
#include "content/prefabs/monsters/MonsterPrefabs.h"

#include "game/core/PlayeData.h"
#include "game/defence/ArcherArrow.h"
#include "game/core/PoolControl.h"
#include "game/defence/Tower.h"
#include "game/flow/GameManger.h"
#include "game/monsters/FightPools.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"

#include "tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using eng::Vec3;
using Sylvark::Health;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTowers = 12;
// A level to refill to, not a cap: the towers' own arrows count towards it, and more are fired
// just when fewer are up.
constexpr int kArrowsInFlight = 100;

// One complete fight: the constructor builds it and plays it for eight simulated seconds, frame()
// advances it, and the destructor resets the shared state before the next size is built.
struct CombatRun {
    eng::Runtime runtime;  // first: what the run shares outlives the scene
    fs::path dir;
    std::unique_ptr<eng::Scene> scene;
    content::arena::Arena arena;
    Sylvark::GameManger* gm = nullptr;
    std::vector<eng::Transform*> towers;

    explicit CombatRun(int skeletons) {
        dir = fs::temp_directory_path() / "sylvark-bench-combat";
        // A run that ended without its destructor may have left a store here; removing it keeps
        // old preferences out of this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        content::registerAll(runtime.resources());
        eng::Prefs::instance().open(dir / "prefs.db");
        Sylvark::PlayeData::SetLevel(10);
        eng::Random::seed(5);
        scene = std::make_unique<eng::Scene>();
        eng::Scene& s = *scene;
        s.makeCurrent();
        eng::PhysicsWorld::of(s);
        eng::AnimationSystem::ensure(s);
        eng::TweenSystem::ensure(s);
        eng::InputSystem::ensure(s);
        s.createObject("Main Camera")->addComponent<eng::Camera>();
        s.createObject(eng::Joystick::kObjectName)->addComponent<eng::Joystick>();
        gm = content::arena::standAlone(s).gm;

        content::arena::Settings st;
        st.size = 160.0f;
        st.pads = kTowers;
        st.padRadius = 9.0f;
        st.spawnPoints = 0;
        arena = content::arena::build(s, st);
        eng::NavMeshSettings nav;
        nav.maxAgents = skeletons + 16;
        nav.maxObstacles = skeletons + 64;
        eng::NavMesh::build(s, nav);

        for (int i = 0; i < kTowers; ++i) {
            eng::GameObject* t = s.instantiate(eng::Resources::load(i % 3 == 2 ? "Sylvark/Architecture/Bartizan3" : "Sylvark/Architecture/Bartizan1"),
                                               arena.pads[static_cast<size_t>(i)]);
            // The attack list gets the object carrying the Tower component, which may be a child
            // of the prefab; its transform is also where topUpArrows() shoots from.
            auto* tower = t->getComponentInChildren<Sylvark::Tower>();
            gm->mAttackTager.push_back(&tower->gameObject());
            towers.push_back(&tower->transform());
        }
        // As a level does when it loads: three melee skeletons to one archer.
        Sylvark::FightPools::Reserve(s, skeletons, skeletons / 4, kTowers);
        // and the arrows this bench keeps in flight besides the towers' own
        Sylvark::PoolControl::Instance().Reserve(Sylvark::ArcherArrow::kPoolKey, s,
                                                 kArrowsInFlight + Sylvark::FightPools::kArrowsPerTower * kTowers);
        for (int i = 0; i < skeletons; ++i) {
            // A ring 14 to 60 m out; three melee skeletons to one archer, every tier.
            const float a = static_cast<float>(i) * 2.39996f;
            // The square root pushes the skeletons outwards, where the ring has more room: the
            // first stands at 14 m, the one a quarter through the count at 14 + 46 * 0.5 = 37 m,
            // the last just short of 60 m.
            const float r = 14.0f + 46.0f * std::sqrt(static_cast<float>(i) / static_cast<float>(skeletons));
            // Indices 3, 7, 11 and so on are archers, 37 of 150, which equals the skeletons / 4
            // passed to Reserve. Tiers cycle by three and kinds by four, so twelve in a row cover
            // each tier in both kinds.
            const int kind = i % 4 == 3 ? content::monsters::kLongRange : content::monsters::kMelee;
            eng::GameObject* m = s.instantiate(eng::Resources::load(content::monsters::kulouPath(1 + i % 3, kind)),
                                               Vec3(r * std::sin(a), 0, r * std::cos(a)), eng::Quat(1, 0, 0, 0));
            gm->mEnemyList.push_back(m);
        }
        s.step(kFrame);
        // Comes after the first step, so a start step that sets health cannot undo it. Floats near
        // 1e12 lie 65536 apart, so subtracting a hit of a few hundred points rounds back to the
        // same value.
        for (auto& g : s.objects())
            if (auto* h = g->getComponent<Health>()) h->Hp = h->MaxHp = h->total_power = 1e12f;
        // Into the thick of it: the first waves reach the hero and the towers.
        for (int f = 0; f < 60 * 8; ++f) frame();
    }
    // The scene is dropped by hand because members are destroyed after this body runs: its objects
    // must be gone before the shared state is reset and the store closed.
    ~CombatRun() {
        scene.reset();
        Sylvark::resetSharedState();
        eng::Prefs::instance().close();  // before its folder goes: the store would re-create it
        fs::remove_all(dir);
    }

    // Counts active objects in the shared pool, whoever fired them; before the pool exists the
    // answer is 0.
    int arrowsInFlight() const {
        int n = 0;
        if (Sylvark::SubPool* pool = Sylvark::PoolControl::Instance().Find(Sylvark::ArcherArrow::kPoolKey))
            for (const auto& h : pool->pool())
                if (eng::GameObject* g = h.get(); g && g->activeSelf()) ++n;
        return n;
    }
    void topUpArrows() {
        int missing = kArrowsInFlight - arrowsInFlight();
        // Each pass uses up one of the missing arrows even if nothing was fired, so a failing
        // Spawn cannot loop for ever. With 93 in flight there are 7 passes; with 100 or more,
        // none.
        for (int i = 0; missing > 0 && !gm->mEnemyList.empty(); ++i, --missing) {
            eng::Transform* from = towers[static_cast<size_t>(eng::Random::range(0, kTowers - 1))];
            eng::GameObject* target = gm->mEnemyList[static_cast<size_t>(eng::Random::range(0, static_cast<int>(gm->mEnemyList.size()) - 1))].get();
            eng::GameObject* g = Sylvark::PoolControl::Instance().Spawn(Sylvark::ArcherArrow::kPoolKey, *from);
            if (!g || !target) continue;
            auto* arrow = g->getComponent<Sylvark::ArcherArrow>();
            arrow->target = target;
            // targetObj takes the tower that shoots, whereas target is the skeleton aimed at.
            arrow->targetObj = &from->gameObject();
            arrow->AttackNum = 1;
            g->transform().setPosition(from->position() + Vec3(0, 4.8f, 0));
        }
    }
    // Topping up comes first, so the step starts with the arrows refilled; its cost is part of the
    // measured frame.
    void frame() {
        topUpArrows();
        scene->step(kFrame);
    }
};

void BM_CombatFrame(benchmark::State& state) {
    eng::Log::setConsoleLevel(spdlog::level::err);
    CombatRun run(static_cast<int>(state.range(0)));
    long long allocs = 0, frames = 0, inFlight = 0;
    for (auto _ : state) {
        allocs += eng::test::allocationsDuring([&] { run.frame(); });
        // Counted after the step, so arrows that went inactive during it are left out and the
        // average can fall below 100. The scan is outside the allocation count but inside the
        // timed loop.
        inFlight += run.arrowsInFlight();
        ++frames;
    }
    state.counters["skeletons"] = static_cast<double>(run.gm->mEnemyList.size());
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["arrows"] = static_cast<double>(inFlight) / static_cast<double>(frames);
    state.counters["crowd_rebuilds"] = static_cast<double>(eng::NavMesh::of(*run.scene).tileRebuilds());
}

// Google Benchmark may call the function more than once per size to settle the iteration count,
// and each call builds and warms up a new CombatRun.
BENCHMARK(BM_CombatFrame)->Arg(150)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace
