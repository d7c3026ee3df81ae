// Cost of the scene's frame dispatch: one update() per component, 10,000 components.
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

namespace {

class Tick : public eng::Component {
public:
    int n = 0;
    void update() override { ++n; }
};

void BM_FrameDispatch10k(benchmark::State& state) {
    eng::Scene scene;
    const int count = 10000;
    for (int i = 0; i < count; ++i) scene.createObject("o")->addComponent<Tick>();
    scene.step(1.0f / 60.0f);  // run the start steps outside the measurement
    // A frame with time scale 0 runs no fixed steps, so the frame is dispatch only:
    // update and lateUpdate for every component.
    scene.time().timeScale = 0.0f;
    for (auto _ : state) scene.step(1.0f / 60.0f);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

void BM_FixedStepDispatch10k(benchmark::State& state) {
    eng::Scene scene;
    for (int i = 0; i < 10000; ++i) scene.createObject("o")->addComponent<Tick>();
    scene.step(0.02f);
    for (auto _ : state) scene.step(0.02f);  // one fixed step + update + lateUpdate each
}
BENCHMARK(BM_FixedStepDispatch10k)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A component with both a frame step and a fixed step, like most of the game's.
class Stepper : public eng::Component {
public:
    int n = 0;
    void update() override { ++n; }
    void fixedUpdate() override { ++n; }
};

// Plain components that take no step: the dispatch must not pay for them.
class Quiet : public eng::Component {};

// A real frame with its fixed step: N components with a frame step and a fixed step, among as
// many quiet ones. Godot 3's headless frame with 10,000 script nodes measured 640 us here.
void BM_FrameWithFixedStep(benchmark::State& state) {
    eng::Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        eng::GameObject* g = scene.createObject("o");
        g->addComponent<Stepper>();
        g->addComponent<Quiet>();
    }
    scene.step(0.02f);
    for (auto _ : state) scene.step(0.02f);  // exactly one fixed step per frame
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithFixedStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Creating and destroying one object with a stepping component among N quiet ones, a frame each.
void BM_CreateDestroyAmong(benchmark::State& state) {
    eng::Scene scene;
    for (int i = 0; i < state.range(0); ++i) scene.createObject("o")->addComponent<Quiet>();
    scene.time().timeScale = 0.0f;
    scene.step(1.0f / 60.0f);
    for (auto _ : state) {
        eng::GameObject* g = scene.createObject("passing");
        g->addComponent<Tick>();
        scene.destroy(g);
        scene.step(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(scene.objectCount());
}
BENCHMARK(BM_CreateDestroyAmong)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
