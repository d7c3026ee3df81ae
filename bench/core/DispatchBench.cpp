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
