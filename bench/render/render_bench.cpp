// Frame cost of presentation: 2,000 primitive meshes and 50 UI elements at 1280x720, drawn in a
// real window (run under xvfb-run for the software renderer) and headless.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

using namespace eng;

namespace {

// Fills a scene with a camera, ground, coloured props and a grid of UI elements, then times frames
// of it with a window, without one, and for the presentation calls alone. In each benchmark
// installPresentation() comes before buildScene(), and a few untimed frames run before the loop so
// that first-use work is not counted. The scene content is the same for equal counts, which lets
// the three timings be compared.
void buildScene(Scene& scene, int meshes, int uiElements) {
    GameObject* cam = scene.createObject("Main Camera");
    cam->transform().setPosition({0, 22, -38});
    cam->transform().setEulerAngles({30, 0, 0});
    cam->addComponent<Camera>();
    auto* ground = scene.createObject("Ground")->addComponent<MeshRenderer>(PrimitiveType::Plane, rgb(0x6E8B3D));
    ground->transform().setLocalScale({10, 1, 10});

    // The fixed seed gives one build the same props on each run.
    std::minstd_rand rng(7);
    std::uniform_real_distribution<float> pos(-40.0f, 40.0f), unit(0.0f, 1.0f);
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule};
    for (int i = 0; i < meshes; ++i) {
        auto* r = scene.createObject("Prop")->addComponent<MeshRenderer>(kinds[i % 5]);
        // Every twentieth prop is half transparent, 100 of 2,000. As 20 is a multiple of 5, these
        // are all boxes.
        r->setColor(Color(0.3f + 0.7f * unit(rng), 0.3f + 0.7f * unit(rng), 0.3f + 0.5f * unit(rng), i % 20 == 0 ? 0.5f : 1.0f));
        r->transform().setPosition({pos(rng), 0.6f, pos(rng) + 20.0f});
        r->transform().setEulerAngles({0, unit(rng) * 360.0f, 0});
        r->transform().setLocalScale(Vec3(0.5f + unit(rng)));
    }

    GameObject* canvasObj = scene.createObject("Canvas");
    canvasObj->addComponent<ui::Canvas>();
    for (int i = 0; i < uiElements; ++i) {
        GameObject* g = scene.createObject("Ui" + std::to_string(i), &canvasObj->transform());
        g->addComponent<ui::RectTransform>(Vec2(110, 40));
        // Ten columns 124 apart and rows 60 apart, leaving gaps around the 110 by 40 elements: i =
        // 27 is column 7, row 2, at (308, 180).
        g->transform().setLocalPosition({-560.0f + static_cast<float>(i % 10) * 124.0f, 300.0f - static_cast<float>(i / 10) * 60.0f, 0});
        // Fifty elements split into 17 partly filled images, 17 texts and 16 buttons.
        switch (i % 3) {
        case 0: {
            auto* img = g->addComponent<ui::Image>();
            img->color = Color(0.2f, 0.4f, 0.9f, 0.8f);
            img->setFilled(ui::Image::FillMethod::Radial360, ui::Image::RadialTop);
            img->setFillAmount(0.6f);
            break;
        }
        case 1: g->addComponent<ui::Text>("Gold " + std::to_string(i * 37), 22); break;
        default:
            g->addComponent<ui::Image>()->color = Color(0.9f, 0.6f, 0.2f, 1.0f);
            g->addComponent<ui::Button>();
            break;
        }
    }
}

void BM_WindowedFrame(benchmark::State& state) {
    // Input is a single instance shared by the process, so state from an earlier benchmark must be
    // cleared.
    Input::instance().reset();
    std::string why;
    auto window = Window::open("render bench", 1280, 720, &why);
    if (!window) {
        // Reports the benchmark as failed and returns before the loop, letting the others run.
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    // With vsync on, the display's refresh rate would set the frame time.
    window->setVsync(false);
    {
        // The inner block ends the scene before the window, whose plain pointer the presentation
        // was given.
        Scene scene;
        InputSystem::ensure(scene);
        Renderer& r = ui::installPresentation(scene, window.get());
        buildScene(scene, static_cast<int>(state.range(0)), 50);
        scene.runFrames(5, 1.0f / 60.0f);  // uploads, text pictures
        for (auto _ : state) scene.step(1.0f / 60.0f);
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = r.stats().drawCalls;
        state.counters["meshes_drawn"] = r.stats().meshesDrawn;
        state.SetLabel(window->glRenderer());
    }
}
// Real time, because waiting for the driver is not CPU time of this thread. Arg 0 keeps ground and
// UI, so the difference is the props' cost.
BENCHMARK(BM_WindowedFrame)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same scene with no window: the whole frame, and the presentation systems' part of it.
void BM_HeadlessFrame(benchmark::State& state) {
    Input::instance().reset();
    Scene scene;
    InputSystem::ensure(scene);
    ui::installPresentation(scene, nullptr);
    buildScene(scene, 2000, 50);
    scene.runFrames(5, 1.0f / 60.0f);
    for (auto _ : state) scene.step(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_HeadlessPresentationOnly(benchmark::State& state) {
    Input::instance().reset();
    Scene scene;
    Renderer& r = ui::installPresentation(scene, nullptr);
    // The UI system is dereferenced unchecked, so this must follow installPresentation().
    auto& ui = *scene.system<ui::UiSystem>();
    buildScene(scene, 2000, 50);
    scene.runFrames(5, 1.0f / 60.0f);
    for (auto _ : state) {
        // Calls the two systems by hand in place of scene.step(), leaving the other scene work
        // untimed.
        ui.onInput(scene);
        r.onFrameEnd(scene);
    }
}
BENCHMARK(BM_HeadlessPresentationOnly)->Unit(benchmark::kNanosecond);

} // namespace
