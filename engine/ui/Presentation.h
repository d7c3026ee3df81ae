#pragma once
// One call that gives a scene its presentation: the renderer (headless when `window` is null)
// and the UI system, with the window listening to the platform's events.
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

inline Renderer& installPresentation(Scene& scene, Window* window) {
    if (window) window->connectInput();
    UiSystem::ensure(scene);
    return scene.ensureSystem<Renderer>(window);
}

} // namespace eng::ui
