// One hero frame among 300 colliders: a joystick step through the rigid body, the 101-ray
// target fan finding nothing (its worst case: every ray cast), the animation choice and the
// animator, and the physics step.
#include "game/flow/GameManger.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "game/SharedState.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace Sylvark;
using eng::Vec3;

struct HeroScene {
    eng::Runtime runtime;  // first: what the run shares outlives the scene
    eng::Scene scene;
    PlayerController* hero = nullptr;
    explicit HeroScene(int colliders) {
        content::registerPlayer(runtime.resources());
        scene.makeCurrent();
        eng::Random::seed(7);
        eng::PhysicsWorld::of(scene);
        eng::AnimationSystem::ensure(scene);
        eng::GameObject* managers = scene.createObject("GameManger");
        managers->setActive(false);
        GameManger::_instance = managers->addComponent<GameManger>();
        // Trees, rocks and crates around him, none inside the fan's 2-unit reach.
        for (int i = 0; i < colliders; ++i) {
            const float a = eng::Random::range(0.0f, 6.2831853f);
            const float r = eng::Random::range(3.0f, 30.0f);
            eng::GameObject* g = scene.createObject("Obstacle");
            g->setTag(i % 3 == 0 ? "Tree" : "Untagged");
            g->transform().setPosition(Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r));
            if (i % 2) g->addComponent<eng::BoxCollider>(Vec3(0.8f, 2.0f, 0.8f), Vec3(0, 1, 0));
            else g->addComponent<eng::SphereCollider>(0.5f)->setTrigger(i % 4 == 0);
        }
        hero = scene.instantiate(eng::Resources::load("Player"))->getComponent<PlayerController>();
        scene.runFrames(3, 1.0f / 60.0f);
    }
    ~HeroScene() { Sylvark::resetSharedState(); }
};

void BM_HeroFrame(benchmark::State& state) {
    HeroScene w(static_cast<int>(state.range(0)));
    float t = 0.0f;
    for (auto _ : state) {
        // Walking a slow circle: one report per frame, as at 60 frames per second.
        t += 0.02f;
        w.hero->OnMove(eng::Vec2(std::cos(t), std::sin(t)));
        w.scene.step(1.0f / 60.0f);
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HeroFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_TargetFanEmpty(benchmark::State& state) {
    HeroScene w(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(w.hero->Look(w.hero->eay));
}
BENCHMARK(BM_TargetFanEmpty)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_MoveStep(benchmark::State& state) {
    HeroScene w(static_cast<int>(state.range(0)));
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        w.hero->Move(std::cos(t), std::sin(t));
    }
}
BENCHMARK(BM_MoveStep)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
